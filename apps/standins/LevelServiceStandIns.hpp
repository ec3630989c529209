#pragma once
// Stand-ins of the services the level scene asks of parts of the game not built yet: the village
// progress, the character chosen for the level and the tutorial
// modules. Each logs once what it stands for.
#include <cstdint>
#include <optional>
#include <utility>

#include "apps/standins/StandIn.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/boot/LevelBootServices.hpp"
#include "level/services/ILevelTutorial.hpp"

namespace kq::standins {

namespace bs = kq::qb::bubbleshooter;

// The village progress: every player is at village level 0 until the village exists.
class VillageProgress final : public StandIn<VillageProgress>, public bs::IVillageLevelSource {
public:
    VillageProgress() : StandIn("the village progress (every player at village level 0)") {}
    int Level() const override { return 0; }
};

// The character chosen for the level, until the collection exists: the game's default (when the
// game sets one), else none; the level runner sets its own for a job.
class LevelGrulkSelection final : public StandIn<LevelGrulkSelection>, public bs::IGrulkSelectionService {
public:
    struct Default {
        bs::GrulkCharacter grulk;
        bs::GrulkConfiguration configuration;
    };
    // What a new level selection starts with; the game sets it while it runs.
    static inline std::optional<Default> gameDefault;

    LevelGrulkSelection()
        : StandIn("the character chosen for the level (the game's default character, or none unless the level runner sets one)") {
        if (gameDefault) Select(gameDefault->grulk, gameDefault->configuration);
    }
    void Select(bs::GrulkCharacter grulk, std::optional<bs::GrulkConfiguration> configuration) {
        selected_ = grulk;
        configuration_ = std::move(configuration);
    }
    bs::GrulkCharacter SelectedGrulk() const override { return selected_; }
    std::optional<bs::GrulkConfiguration> SelectedGrulkConfiguration() const override { return configuration_; }

private:
    bs::GrulkCharacter selected_ = bs::GrulkCharacter::None;
    std::optional<bs::GrulkConfiguration> configuration_;
};

// The level's tutorial modules: none exists yet, so applying them leaves the level machine as it is.
class FTUEManagerBubbleshooter final : public StandIn<FTUEManagerBubbleshooter>, public bs::ILevelTutorial {
public:
    using Interfaces = di::Interfaces<bs::ILevelTutorial>;
    FTUEManagerBubbleshooter() : StandIn("the level's tutorial modules (none yet)") {}
    void ApplyModules(lib::fsm::FiniteStateMachine& /*stateMachine*/, di::Container& /*container*/) override {}
};

}  // namespace kq::standins
