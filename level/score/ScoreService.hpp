#pragma once
// The score of the level being played. When the board is loaded it computes the target score and
// the star thresholds from the board's content; during play it turns the board rules' reports into
// points credited to entities, adds the usage score of launched power-ups, grades every shot and
// announces the score; on a win it adds the end bonus and lifts the score to the first star.
//
// Missing configuration never stops the level: a missing mode or difficulty multiplier counts 1, a
// missing usage score 0, each logged with its key; without star thresholds the lift is skipped and
// GetStars gives 0. A target of 0 or less gives progress 1. Reports made while the resolution
// manager is in emulation mode (a prediction) score nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "level/score/ShotResult.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct BubbleLaunchedSignal;
}

namespace kq::qb::bubbleshooter {

class BubbleShooterStatisticManager;
class LevelTimeManager;

namespace score {

class ScoreService final {
public:
    // Fills the rule sets (classes named "KQ.Lib.Rack.Systems.<Class>" in `classes`; a name not
    // registered is left out), fetches the scoring configuration and waits for LevelLoadedSignal.
    ScoreService(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService,
                 qb::level::IFunnelProgressProvider& progressProvider, BubbleShooterStatisticManager& statistics,
                 LevelTimeManager& levelTimeManager, lib::configuration::ConfigsProvider& configsProvider,
                 lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager,
                 const lib::registry::ClassRegistry& classes = lib::registry::ClassRegistry::Shared());
    ~ScoreService();
    ScoreService(const ScoreService&) = delete;
    ScoreService& operator=(const ScoreService&) = delete;

    // Runs once, on LevelLoadedSignal.
    void Initialize();
    // Removes every subscription; removing one that is not there is harmless.
    void Disable();

    std::int32_t Score() const { return score_; }
    std::int32_t RequiredTotalLevelScore() const { return requiredTotalLevelScore_; }
    const std::vector<std::int32_t>& StarThresholds() const { return starThresholds_; }
    // Leading star thresholds that Score reaches.
    std::int32_t GetStars() const;
    // The points credited to the entity since they were last taken, removing them; 0 for none.
    std::int32_t GetScoreForEntity(const lib::rack::HexCellEntityPtr& entity);
    lib::bubbleshooter::ShotResult GetShotResultForScore(std::int32_t score) const;

private:
    void OnBubbleLaunched(const lib::bubbleshooter::signals::BubbleLaunchedSignal& signal);
    void OnSystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities& entities);
    void SendShotResult();
    void SendScoreData();
    void OnLevelComplete();
    void CalculateTargetScore();
    void AddEntityScore(const lib::rack::HexCellEntityPtr& entity, std::int32_t score);
    void CalculateEntityDestroyScore(const lib::rack::HexCellEntityPtr& entity, lib::registry::TypeId system,
                                     bool checkComponentForDestruction);

    di::SignalBus& signalBus_;
    lib::rack::IGridManager& hexGridService_;
    qb::level::IFunnelProgressProvider& progressProvider_;
    BubbleShooterStatisticManager& statistics_;
    LevelTimeManager& levelTimeManager_;
    lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager_;
    std::shared_ptr<const ScoringConfiguration> configuration_;

    std::unordered_set<lib::registry::TypeId> entityDestroySystems_;
    std::unordered_set<lib::registry::TypeId> possibleEntityDestroySystems_;
    std::unordered_set<lib::registry::TypeId> matchingSystems_;
    std::optional<lib::registry::TypeId> blastSystem_;

    std::int32_t score_ = 0;
    std::int32_t scoreBeforeLastShot_ = 0;
    std::int32_t requiredTotalLevelScore_ = 0;
    std::vector<std::int32_t> starThresholds_;
    // Keyed by entity identity; the entity is kept alive until its points are taken.
    std::unordered_map<lib::rack::HexCellEntityPtr, std::int32_t> entityScores_;
};

}  // namespace score
}  // namespace kq::qb::bubbleshooter
