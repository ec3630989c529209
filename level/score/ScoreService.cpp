/*
 * Keeps a running total and per-entity points in step. The constructor listens for the level load
 * alone; Initialize then fixes the target and hooks up the other handlers. Power-up launches and
 * rule reports both feed AddEntityScore, while GetScoreForEntity later takes an entity's points
 * away without touching the total. The total is announced when a rack animation is triggered, not
 * at each credit, and a shot is graded by how far the total has moved since its launch.
 * OnLevelComplete changes the total directly, so its bonus belongs to no entity.
 */
#include "level/score/ScoreService.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter::score {

namespace signals = lib::bubbleshooter::signals;
namespace components = lib::rack::components;
using lib::bubbleshooter::ShotResult;

namespace {
constexpr const char* kRulesNamespace = "KQ.Lib.Rack.Systems.";

std::unordered_set<lib::registry::TypeId> Resolve(const lib::registry::ClassRegistry& classes,
                                                  std::initializer_list<const char*> names) {
    std::unordered_set<lib::registry::TypeId> types;
    for (const char* name : names) {
        if (const auto type = classes.Resolve(std::string(kRulesNamespace) + name)) types.insert(*type);
    }
    return types;
}

// Nearest integer, a half going to the even neighbour (the default rounding mode).
// Score arithmetic runs in 64 bits and is saturated to the record's 32-bit range, so a level or a
// configuration with huge numbers gives the largest score instead of a wrapped one.
std::int32_t Saturated(std::int64_t value) {
    // The explicit 64-bit clamp type widens both limits, so the comparison happens before the
    // narrowing cast and 3,000,000,000 becomes 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// NaN needs its own exit because clamp lets it through and casting it to an integer is undefined.
// Infinities clamp to the limits. The cast drops any fraction, so callers round or floor first.
std::int32_t Saturated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp<double>(value, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

std::int32_t RoundHalfEven(float value) { return Saturated(static_cast<double>(std::nearbyint(value))); }

// An entity with no tag component fails the cast as well, so it counts as not coloured and is
// weighed and scored as a hazard.
bool IsColoredBubble(const lib::rack::HexCellEntity& entity) {
    return std::dynamic_pointer_cast<components::tags::ColoredBubbleTag>(entity.GetTagComponent()) != nullptr;
}

template <class Map, class Key>
auto ValueOr(const Map& map, Key key, decltype(map.begin()->second) fallback, const char* what) {
    if (const auto found = map.find(key); found != map.end()) return found->second;
    engine::Log::Error(lib::Format("Scoring configuration has no {0} for {1}", what,
                                   std::string(engine::EnumNames<Key>::Name(key))));
    return fallback;
}
}  // namespace

// The rule sets hold type ids, so each report is later classified by a set lookup instead of a
// name comparison.
ScoreService::ScoreService(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService,
                           qb::level::IFunnelProgressProvider& progressProvider,
                           BubbleShooterStatisticManager& statistics, LevelTimeManager& levelTimeManager,
                           lib::configuration::ConfigsProvider& configsProvider,
                           lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager,
                           const lib::registry::ClassRegistry& classes)
    : signalBus_(signalBus),
      hexGridService_(hexGridService),
      progressProvider_(progressProvider),
      statistics_(statistics),
      levelTimeManager_(levelTimeManager),
      resolutionSystemsManager_(resolutionSystemsManager) {
    entityDestroySystems_ = Resolve(classes, {"ColorMatchingSystem", "MultiMatchingSystem", "DropEntitiesSystem",
                                              "ManualDropSystem", "BombSystem", "BlastSystem",
                                              "PopNeighbourColorBubblesSystem", "ClearScreenSystem",
                                              "DestroyColorSystem", "DamageSystem"});
    // DamageSystem is in both sets: its reports are scored, but only for entities that pass the
    // extra component check in CalculateEntityDestroyScore.
    possibleEntityDestroySystems_ = Resolve(classes, {"DamageSystem"});
    matchingSystems_ = Resolve(classes, {"ColorMatchingSystem", "MultiMatchingSystem"});
    // Stays empty when the class is not registered, which switches off the blast bonus in
    // OnSystemResolved.
    if (const auto blast = Resolve(classes, {"BlastSystem"}); !blast.empty()) blastSystem_ = *blast.begin();

    configuration_ = configsProvider.Get<ScoringConfiguration>();
    // The default record has zero weights and empty tables, so the pointer is never null
    // afterwards and the target comes out as 0 with no star thresholds.
    if (!configuration_) configuration_ = std::make_shared<ScoringConfiguration>();
    signalBus_.Subscribe<lib::rack::signals::LevelLoadedSignal>(this, &ScoreService::Initialize);
}

ScoreService::~ScoreService() { Disable(); }

void ScoreService::Initialize() {
    // Dropped first so that a second load signal can neither reset the score nor subscribe the
    // handlers below twice.
    signalBus_.TryUnsubscribe<lib::rack::signals::LevelLoadedSignal>(this, &ScoreService::Initialize);
    score_ = 0;
    scoreBeforeLastShot_ = 0;
    // Must come before SendScoreData at the end, whose progress is measured against this target.
    CalculateTargetScore();
    signalBus_.Subscribe<signals::TriggerRackAnimationSignal>(this, &ScoreService::SendScoreData);
    signalBus_.Subscribe<signals::BubbleLaunchedSignal>(this, &ScoreService::OnBubbleLaunched);
    signalBus_.Subscribe<qb::level::LevelCompleteSignal>(this, &ScoreService::OnLevelComplete);
    signalBus_.Subscribe<signals::BubbleHitRackSignal>(this, &ScoreService::SendShotResult);
    resolutionSystemsManager_.SystemResolved().Subscribe(this, &ScoreService::OnSystemResolved);
    SendScoreData();
}

void ScoreService::Disable() {
    // This subscription lives in the resolution manager, not on the bus, so it is removed even
    // when the bus has already ended and the early return skips the rest.
    resolutionSystemsManager_.SystemResolved().Unsubscribe(this, &ScoreService::OnSystemResolved);
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<lib::rack::signals::LevelLoadedSignal>(this, &ScoreService::Initialize);
    signalBus_.TryUnsubscribe<signals::TriggerRackAnimationSignal>(this, &ScoreService::SendScoreData);
    signalBus_.TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &ScoreService::OnBubbleLaunched);
    signalBus_.TryUnsubscribe<qb::level::LevelCompleteSignal>(this, &ScoreService::OnLevelComplete);
    signalBus_.TryUnsubscribe<signals::BubbleHitRackSignal>(this, &ScoreService::SendShotResult);
}

// Weighs the board as loaded, scales the sum by mode and difficulty, then derives the stars from
// the result. For example, 40 coloured at 10 and 5 others at 20 give a base of 500; multipliers
// 1.5 and 2 make the target 1500.
void ScoreService::CalculateTargetScore() {
    std::int32_t coloured = 0;
    std::int32_t other = 0;
    for (const auto& entity : hexGridService_.GetAllEntities()) {
        if (!entity) continue;
        IsColoredBubble(*entity) ? ++coloured : ++other;
    }
    const ScoringConfiguration& config = *configuration_;
    const std::int32_t bubbles = Saturated(std::int64_t{config.RtlsBubbleScore()} * coloured);
    const std::int32_t hazards = Saturated(std::int64_t{config.RtlsHazardScore()} * other);
    const std::int32_t base = Saturated(std::int64_t{bubbles} + hazards);

    float modeMultiplier = 1.0f;
    float difficultyMultiplier = 1.0f;
    if (const auto level = progressProvider_.CurrentLevelModel()) {
        modeMultiplier = ValueOr(config.GameModeMultipliers(), level->GameModeModel.GameModeType, 1.0f,
                                 "game mode multiplier");
        difficultyMultiplier =
            ValueOr(config.DifficultyMultipliers(), level->Difficulty, 1.0f, "difficulty multiplier");
    } else {
        engine::Log::Error("ScoreService: no current level; the target score uses multipliers of 1");
    }
    float product = static_cast<float>(base) * modeMultiplier;
    product = product * difficultyMultiplier;
    requiredTotalLevelScore_ = RoundHalfEven(product);

    starThresholds_.clear();
    std::string stars = "Star thresholds: |";
    for (std::size_t i = 0; i < config.StarThresholds().size(); ++i) {
        float share = config.StarThresholds()[i] * static_cast<float>(requiredTotalLevelScore_);
        share = share / 100.0f;
        // Dividing by 100 before rounding and multiplying after puts every threshold on a whole
        // hundred. A share of 0.5 of 1500 is 7.5 hundreds and becomes 800, while 0.5 of 1300 is
        // 6.5 hundreds and becomes 600, since halves go to the even neighbour.
        starThresholds_.push_back(Saturated(std::int64_t{RoundHalfEven(share)} * 100));
        stars += lib::Format(" {0} - {1} |", static_cast<int>(i + 1), starThresholds_.back());
    }
    engine::Log::Info(lib::Format("Level target score: {0}", requiredTotalLevelScore_) + "\n" +
                      lib::Format("Bubbles: {0} * {1} = {2}", coloured, config.RtlsBubbleScore(), bubbles) + "\n" +
                      lib::Format("Hazards: {0} * {1} = {2}", other, config.RtlsHazardScore(), hazards) + "\n" +
                      lib::Format("Game mode modifier: {0}", modeMultiplier) + "\n" +
                      lib::Format("Difficulty modifier: {0}", difficultyMultiplier) + "\n" + stars);
}

void ScoreService::OnBubbleLaunched(const signals::BubbleLaunchedSignal& signal) {
    // Taken before the usage score is added, so a power-up's usage points count towards its own
    // shot. It also precedes the null check, so a launch without an entity still starts a new
    // shot.
    scoreBeforeLastShot_ = score_;
    if (!signal.shotEntity) return;
    if (const auto powerUp = signal.shotEntity->GetComponentByGroup<components::IPowerUpGroupComponent>()) {
        AddEntityScore(signal.shotEntity, ValueOr(configuration_->PowerUpUsageScores(), powerUp->PowerUpType(), 0,
                                                  "power-up usage score"));
    }
}

void ScoreService::OnSystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities& entities) {
    // Predictions report through the same event; without this exit an aimed but unfired shot would
    // add points.
    if (lib::rack::systems::ResolutionSystemsManager::EmulationMode()) return;
    if (entityDestroySystems_.contains(system)) {
        const bool check = possibleEntityDestroySystems_.contains(system);
        for (const auto& entity : entities) CalculateEntityDestroyScore(entity, system, check);
    }
    // Comes on top of the per-entity points above and goes to the first entity alone. With a drop
    // score of 10 and a bonus of 100, a blast of three coloured bubbles adds 130, of which the
    // first entity holds 110.
    if (blastSystem_ && system == *blastSystem_ && !entities.empty()) {
        AddEntityScore(entities.front(), configuration_->GrulkPowerClearScore());
    }
}

void ScoreService::CalculateEntityDestroyScore(const lib::rack::HexCellEntityPtr& entity,
                                               lib::registry::TypeId system, bool checkComponentForDestruction) {
    if (!entity) return;
    // For the checked rules, being reported is not enough: an entity without this component earns
    // nothing.
    if (checkComponentForDestruction && !entity->HasComponent<components::RackResolutionComponent>()) return;
    if (IsColoredBubble(*entity)) {
        // Every scoring rule outside the matching set pays the drop score for a coloured bubble,
        // so bombs and blasts pay the same as a fall.
        AddEntityScore(entity, matchingSystems_.contains(system) ? configuration_->BubbleMatchScore()
                                                                 : configuration_->BubbleDropScore());
    } else {
        AddEntityScore(entity, configuration_->HazardClearScore());
    }
}

// Credits add up: an entity used as a power-up and later destroyed holds both amounts. Both totals
// must change together, because the entity's share can be taken at any time while score_ keeps it.
void ScoreService::AddEntityScore(const lib::rack::HexCellEntityPtr& entity, std::int32_t score) {
    std::int32_t& entityScore = entityScores_[entity];
    entityScore = Saturated(std::int64_t{entityScore} + score);
    score_ = Saturated(std::int64_t{score_} + score);
}

// Walks the grades in enumeration order and stops at the first threshold above the score. With
// Normal at 100 and Good at 300, a score of 250 gives Normal. A grade without a threshold does not
// stop the walk, so thresholds are expected to rise with the grades.
ShotResult ScoreService::GetShotResultForScore(std::int32_t score) const {
    ShotResult result = ShotResult::Fail;
    const auto& thresholds = configuration_->ShotResultThresholds();
    for (const ShotResult grade : engine::EnumNames<ShotResult>::Values()) {
        const auto threshold = thresholds.find(grade);
        if (threshold != thresholds.end() && threshold->second > score) break;
        result = grade;
    }
    return result;
}

void ScoreService::SendShotResult() {
    const std::int32_t shotScore = Saturated(std::int64_t{score_} - scoreBeforeLastShot_);
    signalBus_.Fire(signals::ShotResultScoreSignal{shotScore, GetShotResultForScore(shotScore)});
}

void ScoreService::SendScoreData() {
    float progress = 1.0f;
    // Also avoids dividing by zero. A score beyond the target still reports 1.
    if (requiredTotalLevelScore_ > 0) {
        progress = std::clamp(static_cast<float>(score_) / static_cast<float>(requiredTotalLevelScore_), 0.0f, 1.0f);
    }
    signalBus_.Fire(signals::ScoreUpdatedSignal{score_, progress});
}

void ScoreService::OnLevelComplete() {
    // An unlimited launcher (-1) has no bubbles left to reward.
    const std::int64_t remaining = std::max(statistics_.RemainingBubbles(), 0);
    // Both products and the later sum with score_ fit in 64 bits, so saturating once at the end is
    // enough.
    std::int64_t bonus = remaining * configuration_->UnusedHopperBubblesScore();
    if (!levelTimeManager_.HasInfiniteTime()) {
        // Only whole seconds pay: 12.7 seconds left at 10 points each add 120.
        const std::int64_t seconds = Saturated(std::floor(static_cast<double>(levelTimeManager_.LevelTimeLeft())));
        bonus += seconds * configuration_->SecondsLeftScore();
    }
    if (bonus > 0) {
        score_ = Saturated(std::int64_t{score_} + bonus);
        SendScoreData();
    }
    // Guards the front() calls below; the bonus has already been added and announced by then.
    if (starThresholds_.empty()) {
        engine::Log::Error("Scoring configuration has no star thresholds; the score is not lifted to a star");
        return;
    }
    // Runs after the bonus so that only the remaining gap is filled: a score of 620 against a
    // first threshold of 800 gains 180. Listeners may therefore get two score updates for one
    // completion.
    if (score_ < starThresholds_.front()) {
        engine::Log::Info(lib::Format("Add score to at least one star: {0}", starThresholds_.front() - score_));
        score_ = starThresholds_.front();
        SendScoreData();
    }
}

// Stops at the first threshold not reached, in configuration order. With 600, 900 and 1300, a
// score of 900 gives 2, as equality counts.
std::int32_t ScoreService::GetStars() const {
    std::int32_t stars = 0;
    while (static_cast<std::size_t>(stars) < starThresholds_.size() && score_ >= starThresholds_[stars]) ++stars;
    return stars;
}

// Taking the points erases the entry, so a second call gives 0 until new points are credited, and
// the map lets go of the entity.
std::int32_t ScoreService::GetScoreForEntity(const lib::rack::HexCellEntityPtr& entity) {
    const auto found = entityScores_.find(entity);
    if (found == entityScores_.end()) return 0;
    const std::int32_t points = found->second;
    entityScores_.erase(found);
    return points;
}

}  // namespace kq::qb::bubbleshooter::score
