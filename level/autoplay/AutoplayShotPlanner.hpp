#pragma once
// The simulated player's thinking for one turn: sweeps the aim across the launcher's range against
// the physics copy of the board, keeps one candidate per distinct landing cell and touched entity
// (for the loaded bubble and, after a swap, the one behind it), tries each candidate on the grid's
// second model slot with the board's rules in emulation, and draws one from the candidates whose
// score lies in the skill's band below the best. The real board, its listeners and its colliders
// are left as they were.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/autoplay/AutoplayConfiguration.hpp"
#include "level/autoplay/AutoplayRackConstructor.hpp"
#include "level/autoplay/BaseScoreCalculator.hpp"
#include "level/autoplay/PossibleShot.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/shot/ShotPredictionSystem.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct AutoplayShotPlannerDeps {
    const BubbleShooterConfiguration& configuration;
    lib::rack::HexGridService& grid;
    lib::rack::systems::ResolutionSystemsManager& resolution;
    lib::bubbleshooter::highlighting::HighlightSystemsManager& highlights;
};

// One candidate of a turn: the shot, the aim that gives it and whether the launcher swaps first.
struct AutoplayCandidate {
    PossibleShot Shot;
    engine::Vector3 Direction;
    bool Swap = false;
};

class AutoplayShotPlanner {
public:
    // seed starts the bot's own generator, the only randomness of its choice.
    AutoplayShotPlanner(AutoplayShotPlannerDeps deps, AutoplaySettings settings, AutoplayGameModeSettings modeSettings,
                        std::int32_t seed);
    AutoplayShotPlanner(const AutoplayShotPlanner&) = delete;
    AutoplayShotPlanner& operator=(const AutoplayShotPlanner&) = delete;

    // Every candidate of the turn in sweep order, the primary entity's first; secondary may be null.
    // Each is scored on the copy.
    std::vector<AutoplayCandidate> FindCandidates(engine::Vector3 shootingPoint,
                                                  const lib::rack::HexCellEntityPtr& primary,
                                                  const lib::rack::HexCellEntityPtr& secondary);
    // The index of the chosen candidate: a uniform draw among those within the score band, else
    // among all; none for an empty list.
    std::optional<std::size_t> Choose(const std::vector<AutoplayCandidate>& candidates);
    // FindCandidates and Choose in one; none when no aim gives a shot.
    std::optional<AutoplayCandidate> PlanTurn(engine::Vector3 shootingPoint, const lib::rack::HexCellEntityPtr& primary,
                                              const lib::rack::HexCellEntityPtr& secondary);

    // The score the board's rules give the shot, tried on a copy of the active model.
    std::int32_t ScoreShot(const lib::bubbleshooter::EntityShotModel& shot);

    const AutoplaySettings& Settings() const { return settings_; }

private:
    // The sweep for one entity, appended to candidates.
    void Sweep(engine::Vector3 shootingPoint, const lib::rack::HexCellEntityPtr& entity, bool swap,
               std::vector<AutoplayCandidate>& candidates);
    // The score of the shot on a fresh copy of snapshot in the other model slot, running the passive
    // and cleanup rules the filter (CopyFilter, made once per turn) lets through.
    std::int32_t ScoreOnCopy(const lib::bubbleshooter::EntityShotModel& shot, const lib::rack::HexGridModel& snapshot,
                             const lib::rack::systems::PassiveSystemsFilter& filter);
    // Places a clone of the shot entity on the active (copied) model as the launcher would; the
    // entity the pass starts on, or null.
    lib::rack::HexCellEntityPtr PlaceOnCopy(const lib::bubbleshooter::EntityShotModel& shot);
    // The passive and cleanup rules a tried shot runs: all configured except the spawner.
    lib::rack::systems::PassiveSystemsFilter CopyFilter() const;

    AutoplayShotPlannerDeps deps_;
    AutoplaySettings settings_;
    BaseScoreCalculator calculator_;
    lib::SubtractiveRandom random_;
    di::SignalBus predictionBus_;  // the copy's predictions answer nobody on the level bus
    AutoplayRackConstructor rackConstructor_;
    lib::bubbleshooter::ShotPredictionSystem prediction_;
};

}  // namespace kq::qb::bubbleshooter::autoplay
