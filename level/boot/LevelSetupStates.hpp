#pragma once
// The level's set-up states made through the level container, with their dependencies injected.
#include <memory>

#include "level/boot/LevelBootServices.hpp"
#include "level/states/RackConstructionState.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class LevelSetupStates final : public ILevelSetupStates {
public:
    explicit LevelSetupStates(di::Container& container) : container_(container) {}

    std::shared_ptr<lib::fsm::ISequenceableState> CreateRackConstructionState(const level::LevelModel& levelModel,
                                                                              level::LevelDifficulty difficulty) override;
    std::shared_ptr<lib::fsm::ISequenceableState> CreateRackViewInitializationState() override;
    std::shared_ptr<lib::fsm::ISequenceableState> CreateLoadingScreenHidingState() override;
    // The reason the last board construction gave, while that state lives.
    std::optional<std::string> BoardLoadError() const override;

private:
    di::Container& container_;
    std::weak_ptr<RackConstructionState> rackConstruction_;
};

}  // namespace kq::qb::bubbleshooter
