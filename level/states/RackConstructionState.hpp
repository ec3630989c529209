#pragma once
// Builds the level's board, loads the launcher and sets the level clock, then moves on. A level
// that cannot be built stops the set-up here: the error is logged, kept, and announced through
// LoadFailed so the level's start-up can fail with it.
#include <optional>
#include <string>

#include "board/levelfile/LevelModel.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IRackService.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/input/Event.hpp"

namespace kq::qb::bubbleshooter {

class RackConstructionState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<IRackService&, HopperManager&, LevelTimeManager&>;

    RackConstructionState(IRackService& rackService, HopperManager& hopperManager, LevelTimeManager& levelTimeManager);

    // The level to build and its difficulty; called before the machine starts.
    void Setup(const level::LevelModel& levelModel, level::LevelDifficulty difficulty);

    // Board, launcher, clock; then Finished. A failed build does none of the rest.
    void Enter() override;

    // The reason the last build failed, or nothing.
    const std::optional<std::string>& LoadError() const { return loadError_; }
    // Raised with the reason when the board cannot be built.
    ::input::Event<const std::string&>& LoadFailed() { return loadFailed_; }

private:
    void Fail(std::string error);

    IRackService& rackService_;
    HopperManager& hopperManager_;
    LevelTimeManager& levelTimeManager_;
    std::optional<level::LevelModel> levelModel_;
    level::LevelDifficulty difficulty_ = level::LevelDifficulty::Easy;
    std::optional<std::string> loadError_;
    ::input::Event<const std::string&> loadFailed_;
};

}  // namespace kq::qb::bubbleshooter
