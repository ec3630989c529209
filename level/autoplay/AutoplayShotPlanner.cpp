/*
 * Picks the bot's shot by trying each one out: the sweep predicts landings on the collider copy,
 * every distinct landing is resolved on a restored board, and the resulting scores feed a
 * weightless random draw. Scoring does not use a separate grid object but switches the shared grid
 * service to its other slot, so whatever reads the service during a trial sees the copy until
 * ActiveSlotScope switches back. One snapshot and one filter serve all trials of a turn, and one
 * calculator is reset for each. Each draw advances the generator, so repeating a play from its
 * seed needs the same calls in the same order.
 */
#include "level/autoplay/AutoplayShotPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/entities/HexCellEntityUtils.hpp"
#include "board/systems/SpawnerSystem.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/states/AimingState.hpp"

namespace kq::qb::bubbleshooter::autoplay {

namespace {

namespace components = lib::rack::components;
namespace systems = lib::rack::systems;
using lib::bubbleshooter::AimModel;
using lib::bubbleshooter::EntityShotModel;
using lib::rack::HexCellEntityPtr;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A sweep step below this would never end; such a setting sweeps in whole degrees.
constexpr float kSmallestAngleStep = 0.01f;

// Declares the signals and hands the bus back, so the constructor's initialiser list can do this
// before prediction_ receives the bus.
di::SignalBus& DeclareShotSignals(di::SignalBus& bus) {
    bus.DeclareSignal<lib::bubbleshooter::signals::AimingSignal>();
    bus.DeclareSignal<lib::bubbleshooter::signals::ShotPredictionSignal>();
    bus.DeclareSignal<lib::bubbleshooter::signals::AimingCancelledSignal>();
    return bus;
}

// Two candidates are the same shot when they land in the same cell against the same entity.
bool SameOutcome(const EntityShotModel& a, const EntityShotModel& b) {
    return a.LandingGridCoord == b.LandingGridCoord && a.CollidedEntity == b.CollidedEntity;
}

// Restores the active slot when the evaluation ends, whatever way it ends.
class ActiveSlotScope {
public:
    // previous_ is read in the initialiser list, before the body switches the slot; otherwise the
    // destructor would restore the wrong one.
    ActiveSlotScope(lib::rack::HexGridService& grid, int slot) : grid_(grid), previous_(grid.ActiveHexGridModelIndex()) {
        grid_.SetActiveHexGridModelIndex(slot);
    }
    ~ActiveSlotScope() { grid_.SetActiveHexGridModelIndex(previous_); }
    ActiveSlotScope(const ActiveSlotScope&) = delete;
    ActiveSlotScope& operator=(const ActiveSlotScope&) = delete;

private:
    lib::rack::HexGridService& grid_;
    int previous_;
};

}  // namespace

// prediction_ is constructed from predictionBus_ and rackConstructor_, so the header must keep
// both declared before it.
AutoplayShotPlanner::AutoplayShotPlanner(AutoplayShotPlannerDeps deps, AutoplaySettings settings,
                                         AutoplayGameModeSettings modeSettings, std::int32_t seed)
    : deps_(deps),
      settings_(std::move(settings)),
      calculator_(std::move(modeSettings)),
      random_(seed),
      rackConstructor_(deps.configuration, deps.grid),
      prediction_(DeclareShotSignals(predictionBus_), deps.configuration, deps.grid, rackConstructor_.Rack()) {}

std::vector<AutoplayCandidate> AutoplayShotPlanner::FindCandidates(engine::Vector3 shootingPoint,
                                                                   const HexCellEntityPtr& primary,
                                                                   const HexCellEntityPtr& secondary) {
    std::vector<AutoplayCandidate> candidates;
    const lib::rack::HexGridModel* model = deps_.grid.GetHexGridModel();
    if (!primary || model == nullptr) return candidates;
    // Both sweeps cast against these colliders, so they must match the current board before the
    // first aim is tried.
    rackConstructor_.ConstructRack(*model,
                                   deps_.configuration.RowsOnScreen() + settings_.AdditionalVisibleRows());
    Sweep(shootingPoint, primary, false, candidates);
    if (secondary) Sweep(shootingPoint, secondary, true, candidates);
    if (candidates.empty()) return candidates;
    // Taken only once there is something to score, so a turn without a shot copies no board.
    const std::unique_ptr<lib::rack::HexGridModel> snapshot = deps_.grid.GetSnapshot();
    const systems::PassiveSystemsFilter filter = CopyFilter();
    for (AutoplayCandidate& candidate : candidates) {
        candidate.Shot.Score = ScoreOnCopy(candidate.Shot.ShotModel, *snapshot, filter);
    }
    return candidates;
}

void AutoplayShotPlanner::Sweep(engine::Vector3 shootingPoint, const HexCellEntityPtr& entity, bool swap,
                                std::vector<AutoplayCandidate>& candidates) {
    // Duplicates are looked for only from this index on: a landing already found for the loaded
    // bubble must still count for the one behind it, whose result may differ.
    const std::size_t first = candidates.size();
    const float minAngle = deps_.configuration.MinShootingAngle();
    const float maxAngle = 180.0f - minAngle;
    const float step = settings_.ShotAngleStep() >= kSmallestAngleStep ? settings_.ShotAngleStep() : 1.0f;
    // The small addition keeps the last angle when the division ends just below a whole number. A
    // minimum of 10 degrees and a step of 1 give 160 steps, hence 161 aims from 10 to 170.
    const int steps = static_cast<int>(std::floor((maxAngle - minAngle) / step + 1e-4f));
    for (int i = 0; i <= steps; ++i) {
        // Each angle is computed from its index rather than by adding up steps, so rounding errors
        // do not build up; 90 degrees is straight up.
        const float radians = (minAngle + step * static_cast<float>(i)) * kDegreesToRadians;
        const engine::Vector3 direction{std::cos(radians), std::sin(radians), 0.0f};
        // Only aims the aiming state takes: rounding puts the end angles just outside its limits.
        if (!AimingState::ValidAimDirection(direction, 1, 0.0f, deps_.configuration)) continue;
        auto shot = prediction_.CalculateShot(
            AimModel(shootingPoint, direction, entity, rackConstructor_.RackConstructionPosition()));
        if (!shot) continue;
        // Of several aims with one outcome the first stays, which is the one with the smallest
        // angle.
        const bool seen = std::any_of(candidates.begin() + static_cast<std::ptrdiff_t>(first), candidates.end(),
                                      [&](const AutoplayCandidate& c) { return SameOutcome(c.Shot.ShotModel, *shot); });
        if (seen) continue;
        // The count only: the level's highlight signal is for the player's own aim.
        const auto* highlighted = deps_.highlights.TriggerHighlightSystems(*shot);
        const auto count = static_cast<std::int32_t>(highlighted ? highlighted->Count() : 0);
        // shot is moved from here, so the highlight count has to be taken before.
        candidates.push_back({PossibleShot(std::move(*shot), count), direction, swap});
    }
}

// Scores a single shot outside a turn, making its own snapshot and filter; the temporary snapshot
// lives until the call has returned. Without an active model the score is 0.
std::int32_t AutoplayShotPlanner::ScoreShot(const EntityShotModel& shot) {
    if (deps_.grid.GetHexGridModel() == nullptr) return 0;
    return ScoreOnCopy(shot, *deps_.grid.GetSnapshot(), CopyFilter());
}

std::int32_t AutoplayShotPlanner::ScoreOnCopy(const EntityShotModel& shot, const lib::rack::HexGridModel& snapshot,
                                              const systems::PassiveSystemsFilter& filter) {
    if (!shot.ShotEntity) return 0;
    // The slots are 0 and 1, so this gives the other one; it must be read before the scope below
    // changes the active index.
    const int copySlot = 1 - deps_.grid.ActiveHexGridModelIndex();
    // From here to the return every grid call, including those in PlaceOnCopy, acts on the copy.
    ActiveSlotScope slot(deps_.grid, copySlot);
    // The snapshot is this turn's own copy and nothing changes it, so the tried copy copies only the
    // components the pass takes.
    deps_.grid.RestoreSnapshot(snapshot, lib::rack::HexGridModel::EntityCopy::OnWrite);
    const HexCellEntityPtr affected = PlaceOnCopy(shot);
    // Reset even when nothing could be placed, so that such a shot does not report the previous
    // candidate's score.
    calculator_.ResetScore();
    if (affected) {
        const systems::ResolutionSystemsManager::EmulationModeScope emulation;
        // The calculator listens only during this pass, so resolutions of the real board add
        // nothing to it.
        deps_.resolution.SystemResolved().Subscribe(&calculator_, &BaseScoreCalculator::SystemResolved);
        deps_.resolution.TriggerRackResolution(affected, filter);
        deps_.resolution.SystemResolved().Unsubscribe(&calculator_, &BaseScoreCalculator::SystemResolved);
    }
    // The copy is emptied so none of its entities outlive the evaluation in the spare slot.
    deps_.grid.ClearGrid();
    return calculator_.Score();
}

HexCellEntityPtr AutoplayShotPlanner::PlaceOnCopy(const EntityShotModel& shot) {
    // Placing, merging and the added trigger all work on a clone, which leaves the launcher's own
    // bubble unchanged.
    const HexCellEntityPtr clone = shot.ShotEntity->Clone();
    if (clone->HasComponentGroup<components::IPowerUpGroupComponent>()) {
        if (clone->HasComponent<components::TargetComponent>()) {
            // A targeting power-up merges onto (the copy of) the entity it hits.
            if (!shot.CollidedEntity) return nullptr;
            // CollidedEntity comes from the prediction on the real board, so its counterpart is
            // looked up by cell in the copy; changing the entity itself would alter the real
            // board.
            const HexCellEntityPtr target = deps_.grid.GetEntity(shot.CollidedEntity->OffsetPosition());
            if (!target) return nullptr;
            lib::rack::HexCellEntityUtils::CopyComponents(*target, *clone, true);
            // The pass starts on the target, and the clone itself never enters the grid.
            return target;
        }
        deps_.grid.SetEntity(shot.LandingGridCoord, clone);
        return clone;
    }
    deps_.grid.SetEntity(shot.LandingGridCoord, clone);
    // An ordinary bubble gets its trigger here, while a power-up is placed with just the
    // components it brought.
    clone->AddComponent<components::TriggerComponent>()->Radius = 1;
    return clone;
}

// The filter names the rules that may run, by the concrete class of each configured system, so
// erasing a class switches that rule off for trials.
systems::PassiveSystemsFilter AutoplayShotPlanner::CopyFilter() const {
    std::unordered_set<lib::registry::TypeId> filter;
    for (const systems::IPassiveResolution* system : deps_.resolution.PassiveSystems()) {
        filter.insert(lib::registry::TypeIdOfObject(*system));
    }
    for (const systems::ICleanupPassiveResolution* system : deps_.resolution.CleanupPassiveSystems()) {
        filter.insert(lib::registry::TypeIdOfObject(*system));
    }
    // The spawner's colour turns belong to the real board.
    filter.erase(lib::registry::TypeIdOf<systems::SpawnerSystem>());
    return filter;
}

std::optional<std::size_t> AutoplayShotPlanner::Choose(const std::vector<AutoplayCandidate>& candidates) {
    if (candidates.empty()) return std::nullopt;
    // Starting from a real score instead of 0 keeps the best correct when all scores are negative.
    std::int32_t best = candidates.front().Shot.Score;
    for (const AutoplayCandidate& c : candidates) best = std::max(best, c.Shot.Score);
    const engine::Vector2 band = settings_.ShotSelectionScorePercentRange();
    // With a best of 200 and a range of 50 to 80, scores from 100 to 160 qualify, and the best
    // shot itself does not.
    const double a = static_cast<double>(best) * band.x / 100.0;
    const double b = static_cast<double>(best) * band.y / 100.0;
    // Sorting the bounds covers a range written high to low and a negative best: -100 with 80 and
    // 100 gives -80 and -100.
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    std::vector<std::size_t> qualifying;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double score = candidates[i].Shot.Score;
        if (score >= low && score <= high) qualifying.push_back(i);
    }
    // The band can be empty: scores of 200 and 20 with a range of 50 to 80 leave nothing between
    // 100 and 160, so both stay in the draw.
    if (qualifying.empty()) return static_cast<std::size_t>(random_.Next(0, static_cast<int>(candidates.size())));
    return qualifying[static_cast<std::size_t>(random_.Next(0, static_cast<int>(qualifying.size())))];
}

std::optional<AutoplayCandidate> AutoplayShotPlanner::PlanTurn(engine::Vector3 shootingPoint,
                                                               const HexCellEntityPtr& primary,
                                                               const HexCellEntityPtr& secondary) {
    std::vector<AutoplayCandidate> candidates = FindCandidates(shootingPoint, primary, secondary);
    const auto chosen = Choose(candidates);
    if (!chosen) return std::nullopt;
    // The index still fits because the list has not changed since the choice, and the candidate
    // can be moved out because the list ends here.
    return std::move(candidates[*chosen]);
}

}  // namespace kq::qb::bubbleshooter::autoplay
