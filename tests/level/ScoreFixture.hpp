/*
 * Assembles a working ScoreService around a board, two buses and a resolution manager, with a
 * fixed level model in place of level selection. Construction declares the signals, sends the
 * title data, creates the resolution manager and last of all the service. A test then fills
 * `board` and `provider.level`, calls Load, and drives the scoring through Report or by firing
 * signals on `bus`. The class registry and the engine's time state outlive a ScoreLevel, which
 * resets the time state at both ends of its life.
 */
#pragma once
// A level context for the score: a board of a given content, the level clock, the statistics, a
// scoring configuration received as title data, and a resolution manager whose reports the test
// raises by rule name.
#include <memory>
#include <string>

#include "board/levelfile/LevelModel.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/score/ScoreService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Time.hpp"
#include "tests/level/LevelFixture.hpp"

namespace leveltest {

// CurrentLevelModel hands out the same object that `level` points to, so a test can set the mode
// and difficulty through `level` and the service sees the change.
class FixedLevelProvider final : public kq::qb::level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return level; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    std::shared_ptr<kq::qb::level::LevelModel> level = std::make_shared<kq::qb::level::LevelModel>();
};

// Returns null for whatever asset is asked for, which leaves the title data as the only source of
// a configuration.
class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

// Stand-ins for the board rules that the score tells apart; a rule the board registers keeps its
// real class.
struct ScoreRuleStandIn {};
// Each N makes a distinct type, so that each rule name can be registered with a class of its own.
template <int N>
struct ScoreRule : ScoreRuleStandIn {};

inline const char* const kScoredRules[] = {"ColorMatchingSystem", "MultiMatchingSystem", "DropEntitiesSystem",
                                           "ManualDropSystem", "BombSystem", "BlastSystem",
                                           "PopNeighbourColorBubblesSystem", "ClearScreenSystem",
                                           "DestroyColorSystem", "DamageSystem", "RecolorEntitiesSystem"};

// Built once, on the first call, and returned by reference, so the types resolved in Report come
// from the same registry that the service was given.
inline kq::lib::registry::ClassRegistry& ScoreClasses() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::systems::RegisterRackSystems(r);
        kq::qb::bubbleshooter::score::ScoringConfiguration::Register(r);
        auto add = [&r](auto standIn, const char* name) {
            const std::string full = std::string("KQ.Lib.Rack.Systems.") + name;
            if (!r.Resolve(full)) r.RegisterName<decltype(standIn)>(full);
        };
        // The template argument must be a compile-time constant, so the calls are written out. A
        // name added to kScoredRules needs a line here too, or Report throws for it unless the
        // board registers it.
        add(ScoreRule<0>{}, kScoredRules[0]);
        add(ScoreRule<1>{}, kScoredRules[1]);
        add(ScoreRule<2>{}, kScoredRules[2]);
        add(ScoreRule<3>{}, kScoredRules[3]);
        add(ScoreRule<4>{}, kScoredRules[4]);
        add(ScoreRule<5>{}, kScoredRules[5]);
        add(ScoreRule<6>{}, kScoredRules[6]);
        add(ScoreRule<7>{}, kScoredRules[7]);
        add(ScoreRule<8>{}, kScoredRules[8]);
        add(ScoreRule<9>{}, kScoredRules[9]);
        add(ScoreRule<10>{}, kScoredRules[10]);
        return r;
    }();
    return classes;
}

// The project and level buses with the signals the score's neighbours use.
struct ScoreBuses {
    // A base class is constructed before the members of the derived class, so the signals are
    // declared by the time ScoreLevel's clock, statistics and configs receive these buses.
    ScoreBuses() {
        namespace s = kq::lib::bubbleshooter::signals;
        s::DeclareProjectLevelPlaySignals(project);
        project.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        s::DeclareLevelPlaySignals(bus);
        bus.DeclareSignal<kq::lib::rack::signals::LevelLoadedSignal>();
        bus.DeclareSignal<s::BubbleHitRackSignal>();
    }
    di::SignalBus project;
    // Must stay below `project`, which it takes as its parent and which therefore has to be
    // constructed first and destroyed last.
    di::SignalBus bus{project};
};

class ScoreLevel : public ScoreBuses {
public:
    // `scoring` is the JSON of the scoring configuration; an empty text sends no title data.
    explicit ScoreLevel(const std::string& scoring, int rows = 8) : board(rows) {
        // The time state is global, so time left by an earlier test would otherwise carry over
        // into this one.
        engine::TimeState::Reset();
        if (!scoring.empty()) {
            kq::lib::OrderedMap<std::string, std::string> titleData;
            titleData.Set("KQ.QB.BubbleShooter.Score.ScoringConfiguration", scoring);
            // Fired after `configs` was built on this bus and before the service is created with
            // it.
            project.Fire(kq::lib::backend::TitleDataReceivedSignal(titleData));
        }
        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(ScoreClasses());
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(board.grid);
        factory = std::make_unique<kq::lib::rack::systems::ResolutionSystemFactory>(container);
        std::string error;
        resolution = kq::lib::rack::systems::ResolutionSystemsManager::Create(
            *factory, kq::lib::rack::systems::ResolutionSystemsManagerConfiguration{}, ScoreClasses(), &error);
        // Create reports failure through a null result and the text in `error`. Throwing here
        // stops the test before the null pointer is dereferenced below.
        if (!resolution) throw std::logic_error(error);
        service = std::make_unique<kq::qb::bubbleshooter::score::ScoreService>(
            bus, board.grid, provider, statistics, clock, configs, *resolution, ScoreClasses());
    }
    ~ScoreLevel() {
        // The service goes first, while the bus, clock, statistics and resolution manager it was
        // given still exist.
        service.reset();
        clock.Dispose();
        engine::TimeState::Reset();
    }

    void Load() { bus.Fire(kq::lib::rack::signals::LevelLoadedSignal{}); }
    void Report(const char* rule, const kq::lib::rack::systems::ResolvedEntities& entities) {
        // "BombSystem" becomes "KQ.Lib.Rack.Systems.BombSystem"; a name that is not registered
        // throws instead of raising a report without a type.
        const auto type = ScoreClasses().Resolve(std::string("KQ.Lib.Rack.Systems.") + rule);
        if (!type) throw std::logic_error(rule);
        resolution->SystemResolved().Raise(*type, entities);
    }

    // Members are constructed in this order: `assets` precedes `configs`, and `board` and `clock`
    // precede `statistics`, which refers to both.
    Board board;
    NoAssets assets;
    kq::lib::configuration::ConfigsProvider configs{assets, project, ScoreClasses()};
    FixedLevelProvider provider;
    kq::qb::bubbleshooter::LevelTimeManager clock{bus};
    kq::qb::bubbleshooter::BubbleShooterStatisticManager statistics{bus, board.grid, clock};
    di::Container container;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemFactory> factory;  // made once the container serves
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemsManager> resolution;
    std::unique_ptr<kq::qb::bubbleshooter::score::ScoreService> service;
};

}  // namespace leveltest
