/*
 * Drives the won and lost endings of a level through a small state machine with a recorded
 * backend, and checks what each ending sends, applies and passes on. A won level sends one request
 * on entry; its answer and the celebration's end may come in either order, or the answer after the
 * level's objects are gone. A lost level opens a continue offer, which either leads back to play
 * or on to the failed state with a call of its own. The two level structs build these machines and
 * collect the signals; marker states stand where a transition only needs a target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/factory/RackEntityFactory.hpp"
#include "board/signals/LevelFailedSignal.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/serialization/JsonCodec.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "level/endlevel/CritterRescueDesperateBuyState.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/grulk/GrulkAnimationConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/CritterFamilyFixture.hpp"
#include "tests/level/EndLevelFixture.hpp"
#include "tests/level/GrulkModelFixture.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace endleveltest {
using kq::qb::level::LevelModel;
// Named like the main sequence's provider: its class name is part of the operation id.
class PlayerProgressService final : public kq::qb::level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return index; }
    std::shared_ptr<const LevelModel> CurrentLevelModel() const override { return level; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    // Becomes the last part of the operation id, "_3"; the model id below supplies the "L7" before
    // it.
    int index = 3;
    // Built by a lambda called on the spot, so each provider owns a model of its own and a test
    // can alter one without touching another.
    std::shared_ptr<LevelModel> level = [] {
        auto model = std::make_shared<LevelModel>();
        model->Id = "L7";
        return model;
    }();
};
}  // namespace endleveltest

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using endleveltest::RecordingPlayFab;
using kq::lib::backend::CloudScriptAction;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;
using kq::qb::bubbleshooter::CritterRescueDesperateBuyState;
using kq::qb::bubbleshooter::DesperateBuyState;
using kq::qb::bubbleshooter::GameFailedState;
using kq::qb::bubbleshooter::GameWonState;
using kq::qb::bubbleshooter::LevelCompletedAnswerHandler;

// 30 bubbles score 300 at most: stars at 90, 180 and 300; each bubble left in the launcher adds 200.
constexpr const char* kScoring =
    R"({"rtlsBubbleScore": 10, "starThresholds": [0.3, 0.6, 1.0], "unusedHopperBubblesScore": 200})";

// A state that only marks where a transition leads.
class MarkerState final : public kq::lib::fsm::SequenceableState {};

// The values differ from what the recorders start with, so an answer that was not applied cannot
// look as if it had been.
constexpr const char* kGoodAnswer =
    R"({"actionResult": true, "livesData": {"amount": 5, "maxLives": 5},
        "playerStatistics": [{"StatisticName": "TitleLevelNumber", "Value": 4, "Version": 0}], "starsTotal": 41})";

// A level whose win check has just found a win.
struct WonLevel {
    WonLevel() : score(std::make_unique<leveltest::ScoreLevel>(kScoring)) {
        score->bus.DeclareSignal<s::EventCollectiblesUpdateSignal>();
        // 5 columns of 6 rows make 30 bubbles at 10 points, 300 in all, so the fractions 0.3, 0.6
        // and 1.0 give 90, 180 and 300. They are placed before Load; changing the count moves the
        // star limits the tests rely on.
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 6; ++row) score->board.Put({column, row}, leveltest::Bubble());
        }
        score->Load();
        projectBus.Subscribe<s::LevelResultsSignal>(
            this, [this](const s::LevelResultsSignal& r) { results.push_back(r); });
        // The state takes objects from both lifetimes: the bus and the score service end with the
        // level, while the handler and the backend outlive it.
        state = std::make_shared<GameWonState>(score->bus, playFab, provider, *score->service, celebration,
                                               restartPopup, handler);
        machine->AddState(state);
        state->SetFinished(Transition(state.get(), after.get(), Mode::Push));
    }
    // The transition runs within the call, so the request has been sent and the celebration
    // started when Win returns.
    void Win() { machine->DoTransition(Transition(winCheck.get(), state.get(), Mode::Push)); }
    // The scene ends: the level's objects are gone, the project's remain.
    void EndLevel() {
        // Order matters: the state was built on the level's bus and score service, so both the
        // fixture's share and the machine go before `score` is destroyed. The provider, the
        // backend and the handler stay, ready for a late answer.
        state.reset();
        machine.reset();
        score.reset();
    }
    kq::lib::serialization::Json Request(std::size_t call = 0) const {
        // A test that asks for a call that was not made gets an exception from `at`, not a silent
        // empty request.
        return kq::lib::serialization::Json::parse(playFab.calls.at(call).parameter->Json);
    }

    engine::CaptureLogSink log;
    std::unique_ptr<leveltest::ScoreLevel> score;
    // The project context's bus outlives the level's buses.
    di::SignalBus projectBus;
    // The reference is a means to run code between two members: the signal is declared as soon as
    // the bus exists, before the handler below is built on it and before the constructor body
    // subscribes.
    di::SignalBus& declared = [](di::SignalBus& bus) -> di::SignalBus& {
        bus.DeclareSignal<s::LevelResultsSignal>();
        return bus;
    }(projectBus);
    endleveltest::PlayerProgressService provider;
    RecordingPlayFab playFab;
    endleveltest::ManualCelebration celebration;
    endleveltest::RecordingRestartPopup restartPopup;
    endleveltest::RecordingLives lives;
    endleveltest::RecordingCurrencies currencies;
    endleveltest::RecordingStatistics statistics;
    LevelCompletedAnswerHandler handler{projectBus, lives, currencies, statistics};
    std::shared_ptr<MarkerState> winCheck = std::make_shared<MarkerState>();
    std::shared_ptr<MarkerState> after = std::make_shared<MarkerState>();
    // Starts from `winCheck`, which therefore has to be declared above it.
    std::unique_ptr<kq::lib::fsm::FiniteStateMachine> machine =
        std::make_unique<kq::lib::fsm::FiniteStateMachine>(winCheck);
    // Left empty here and made in the constructor body, because it needs the board filled and the
    // score loaded first.
    std::shared_ptr<GameWonState> state;
    std::vector<s::LevelResultsSignal> results;
};

TEST(GameWonState, SubmitsTheStarsReadAfterTheEndBonusWithAStableOperationId) {
    WonLevel level;
    // One bubble left is worth 200 points, between the second limit of 180 and the third of 300,
    // so two stars are due.
    level.score->bus.Fire(s::RemainingBubblesChangedSignal{1});
    level.score->bus.Fire(s::EventCollectiblesUpdateSignal{2});
    // The later amount replaces the earlier one: the request carries 4, not 2 + 4 = 6.
    level.score->bus.Fire(s::EventCollectiblesUpdateSignal{4});
    // The bonus is not in the score yet. Stars read before the end bonus would be sent as 0, or as
    // 1 after the lift to the minimum, and not as 2.
    ASSERT_EQ(level.score->service->GetStars(), 0);
    level.Win();

    EXPECT_EQ(level.celebration.started, 1);
    ASSERT_EQ(level.playFab.calls.size(), 1u);
    const auto& call = level.playFab.calls[0];
    EXPECT_EQ(call.action, CloudScriptAction::LevelCompleted);
    EXPECT_EQ(call.parameter->TypeName, "KQ.QB.PlayFab.LevelCompletedRequest");
    EXPECT_EQ(call.generatePlayStreamEvent, std::optional<bool>(true));
    EXPECT_TRUE(call.storeRequestLocally);
    EXPECT_EQ(call.executionType, kq::lib::backend::ActionExecutionType::Queued);
    // 200 points of bonus reach the second star (180).
    EXPECT_EQ(call.parameter->Json,
              R"({"levelId":"L7","starsEarned":2,"eventId":null,"collectiblesAmount":4,"challengeId":null,)"
              R"("operationUid":"levelCompleted_PlayerProgressService_L7_3"})");

    // The same level won again from the same provider and index sends the same id.
    WonLevel again;
    // This win has no bonus and no collectibles, so its request differs in stars and amount. The
    // id must still be the same, which shows that it depends on the provider, the level and the
    // index and not on the result.
    again.Win();
    EXPECT_EQ(again.Request()["operationUid"], level.Request()["operationUid"]);
}

TEST(GameWonState, AWinWithoutBonusIsLiftedToOneStarAndCarriesTheEventAndChallenge) {
    struct Window final : kq::lib::schedulables::SchedulableBase {
        // Accepts anything, since only the id set on the object matters to the request.
        bool ParseConfigurationData(const std::string&) override { return true; }
    };
    WonLevel level;
    auto event = std::make_shared<Window>();
    event->SetId("event-9");
    auto challenge = std::make_shared<Window>();
    challenge->SetId("challenge-2");
    // Both are set before Win, because the request is put together on entering the state.
    level.state->SetEvent(event);
    level.state->SetChallenge(challenge);
    level.Win();
    const auto request = level.Request();
    // No bubble was popped and none is left in the launcher, so the score earns no star; a won
    // level is sent with at least one.
    EXPECT_EQ(request["starsEarned"], 1);
    EXPECT_EQ(request["eventId"], "event-9");
    EXPECT_EQ(request["challengeId"], "challenge-2");
    // No collectible signal was fired, so the amount goes out as 0 and is not left out.
    EXPECT_EQ(request["collectiblesAmount"], 0);
}

TEST(GameWonState, AnAnswerBeforeTheCelebrationsEndHoldsTheStatisticsUntilThen) {
    WonLevel level;
    level.score->bus.Fire(s::RemainingBubblesChangedSignal{1});
    level.score->bus.Fire(s::EventCollectiblesUpdateSignal{4});
    level.Win();
    // Read after Win, so it includes the end bonus, and kept for comparison with the score in the
    // result signal.
    const int score = level.score->service->Score();

    level.playFab.Answer(0, kGoodAnswer);
    EXPECT_EQ(level.lives.updates, 1);
    EXPECT_EQ(level.lives.data.amount, 5);
    EXPECT_EQ(level.currencies.stars, 41);
    ASSERT_EQ(level.results.size(), 1u);
    EXPECT_EQ(level.results[0].LevelNumber, 4);
    EXPECT_EQ(level.results[0].Stars, 2);
    EXPECT_EQ(level.results[0].Score, score);
    EXPECT_EQ(level.results[0].CollectiblesCounter, 4);
    // Lives, currency and results are applied as soon as the answer comes; the statistics alone
    // wait for the celebration, and the machine stays where it is.
    EXPECT_TRUE(level.statistics.updates.empty());
    EXPECT_EQ(level.machine->CurrentState(), level.state.get());

    // One event does two things: the held statistics are applied and the state is left.
    level.celebration.Finish();
    ASSERT_EQ(level.statistics.updates.size(), 1u);
    EXPECT_EQ(level.statistics.updates[0][0].StatisticName, "TitleLevelNumber");
    EXPECT_EQ(level.statistics.updates[0][0].Value, 4);
    EXPECT_EQ(level.machine->CurrentState(), level.after.get());
}

TEST(GameWonState, AnAnswerAfterTheLevelHasEndedIsAppliedWithTheCapturedResults) {
    WonLevel level;
    level.score->bus.Fire(s::RemainingBubblesChangedSignal{1});
    level.Win();
    const int score = level.score->service->Score();
    // The celebration ends first here. The state does not wait for the backend: it moves on with
    // no statistics to apply.
    level.celebration.Finish();
    EXPECT_EQ(level.machine->CurrentState(), level.after.get());
    EXPECT_TRUE(level.statistics.updates.empty());
    level.EndLevel();

    // Everything the state was built on in the level is gone by now, so the callback may use only
    // captured values and the objects of the project.
    level.playFab.Answer(0, kGoodAnswer);
    // With the celebration over, the statistics are applied at once instead of being held.
    ASSERT_EQ(level.statistics.updates.size(), 1u);
    EXPECT_EQ(level.statistics.updates[0][0].Value, 4);
    EXPECT_EQ(level.lives.updates, 1);
    EXPECT_EQ(level.currencies.stars, 41);
    ASSERT_EQ(level.results.size(), 1u);
    EXPECT_EQ(level.results[0].LevelNumber, 4);
    EXPECT_EQ(level.results[0].Stars, 2);
    // The score service no longer exists, so this number can only come from a copy made before the
    // level ended.
    EXPECT_EQ(level.results[0].Score, score);
}

TEST(GameWonState, AMissingOrMalformedAnswerAppliesNothingAndShowsTheRestartPopup) {
    struct Case {
        const char* name;
        bool failed;
        std::optional<std::string> result;
        const char* warning;
    };
    // The first two cases give nothing to parse, so no warning is asked for. The third is not
    // JSON, and the fourth is valid JSON whose member has the wrong type; both must be quoted in
    // the warning.
    const Case cases[] = {
        {"call failed", true, std::nullopt, nullptr},
        {"no function result", false, std::nullopt, nullptr},
        {"not JSON", false, std::string("lives: 5"), "Can't process LevelCompletedResult from PlayFab: lives: 5"},
        {"wrong member type", false, std::string(R"({"starsTotal": "many"})"),
         R"(Can't process LevelCompletedResult from PlayFab: {"starsTotal": "many"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WonLevel level;
        level.Win();
        level.playFab.Answer(0, c.result, c.failed);
        EXPECT_EQ(level.restartPopup.shown, 1);
        EXPECT_EQ(level.lives.updates, 0);
        // Checks the number of changes and not the balance, since "many" must not lead to any
        // write, not even of a default value.
        EXPECT_EQ(level.currencies.changes, 0);
        EXPECT_TRUE(level.results.empty());
        // The celebration still ends as usual after a bad answer, and must then find no statistics
        // held back.
        level.celebration.Finish();
        EXPECT_TRUE(level.statistics.updates.empty());
        if (c.warning) {
            EXPECT_TRUE(level.log.Contains(c.warning, engine::LogLevel::Warning));
        }
    }
}

TEST(GameWonState, AFailedAnswerAfterTheLevelEndedShowsNoPopupOfTheGoneLevel) {
    WonLevel level;
    level.Win();
    level.celebration.Finish();
    // From here on the request outlives the state that sent it, so the failure can only be logged.
    level.EndLevel();
    level.playFab.Answer(0, std::nullopt, true);
    // The popup recorder itself is still alive, so a popup shown by mistake would be counted here.
    EXPECT_EQ(level.restartPopup.shown, 0);
    EXPECT_TRUE(level.log.Contains("failed after the level ended", engine::LogLevel::Warning));
}

// The configuration classes the character and its powers ask for (none is delivered).
kq::lib::registry::ClassRegistry& CharacterClasses() {
    // Built once on first use and kept for the whole run, so the levels share one registry and the
    // classes are registered a single time.
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::bubbleshooter::GrulkAnimationConfiguration::Register(r);
        kq::qb::bubbleshooter::grulkpowers::GrulkPowersConfiguration::Register(r);
        return r;
    }();
    return classes;
}

// A lost level: the character, its powers, a clock for the delayed return and the machine.
struct LostLevel {
    class NoViews final : public kq::qb::bubbleshooter::grulkpowers::IEntityViewCreator {
    public:
        // The powers a purchase spawns need no view here; the tests look at the time of the return
        // and not at the entities.
        void CreateEntityView(const kq::lib::rack::HexCellEntityPtr&) override {}
    };

    // critterRescue: the level's continue offer is the critter-rescue one, with the mother and two
    // babies on the platform.
    explicit LostLevel(bool critterRescue = false)
        : critters(critterRescue ? std::make_unique<crittertest::CritterFamilyParts>(score.bus, score.project, scenes, 5)
                                 : nullptr) {
        score.bus.DeclareSignal<s::RetryPopupOpenedSignal>();
        score.project.DeclareSignal<kq::qb::level::LevelFailedSignal>();
        // The level's bus carries what a continue grants, while the offer and the failure are
        // heard on the project's bus; the subscriptions follow that split.
        score.bus.Subscribe<s::AddBubblesToHopperSignal>(this, [this](const s::AddBubblesToHopperSignal& a) {
            addedBubbles.push_back(a.Amount);
        });
        score.bus.Subscribe<s::AddTimeSignal>(this, [this](const s::AddTimeSignal& a) { addedTime.push_back(a.ExtraTime); });
        score.project.Subscribe<s::DesperateBuyOfferSignal>(this, [this] { ++offers; });
        score.project.Subscribe<kq::qb::level::LevelFailedSignal>(
            this, [this](const kq::qb::level::LevelFailedSignal& f) { failed.push_back(f.LevelId); });
        machine.AddState(interaction);
        machine.AddState(state);
        machine.AddState(gameFailed);
        // A continue pops back to the interaction state, while a refusal pushes the failed state.
        // The two ways out are told apart in the tests by the machine's current state.
        state->SetSuccess(Transition(state.get(), interaction.get(), Mode::Pop));
        state->SetCancelled(Transition(state.get(), gameFailed.get(), Mode::Push));
        machine.Start();
    }
    // Entering happens within the call, so a test can check the offer on the next line when no
    // character has an animation to play first.
    void Lose() { machine.DoTransition(Transition(interaction.get(), state.get(), Mode::Push)); }
    // The character stands in the level, its intro played out.
    void GiveCharacter() {
        selection.Select(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(7),
                         kq::qb::bubbleshooter::GrulkConfiguration{"Grulk07", {}, {}});
        grulk.Initialize();
        character = grulk.InstantiateGrulk({}, engine::Quaternion{}, nullptr,
                                           kq::qb::bubbleshooter::GrulkAnimationParameters::EnterBubbleShooter);
        // The character has to be active while the frames below run, or its intro would not play
        // out and could mix with the fail animation under test.
        grulk.SetActive(true);
        loop.RunFrames(40);
    }
    void Buy(int bubbles, float seconds, int powers) {
        s::DesperateBuyPurchasedSignal bought;
        // The order is bubbles, seconds, powers, the same as the parameters.
        bought.DesperateBuyItemData = {bubbles, seconds, powers};
        score.bus.Fire(bought);
    }

    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    leveltest::ScoreLevel score{kScoring};
    // A member only for its place in the order: its initializer loads the scene after the loop,
    // the scenes and the bus exist and before the models and the character manager are built.
    bool sceneLoaded = LoadScene(loop, scenes, score.bus);
    leveltest::NoAssets assets;
    kq::lib::configuration::ConfigsProvider configs{assets, score.project, CharacterClasses()};
    grulktest::ModelFactory models{score.bus};
    test_support::FixedGrulkSelection selection;
    kq::qb::bubbleshooter::GrulkManager grulk{models, configs, score.bus, selection, *score.resolution};
    boardtest::FakeConfigurationSource entityDefaults;
    kq::lib::rack::RackEntityFactory factory{entityDefaults, boardtest::BoardClasses()};
    NoViews views;
    // A fixed seed keeps the powers' choices the same from run to run.
    boardtest::FixedSeedSource seeds{5};
    kq::qb::bubbleshooter::grulkpowers::GrulkPowersService powers{configs, score.bus, score.board.grid, factory, views, seeds,
                                                                  CharacterClasses()};
    endleveltest::PlayerProgressService provider;
    RecordingPlayFab playFab;
    endleveltest::RecordingStatistics statistics;
    endleveltest::RecordingRestartPopup restartPopup;
    std::shared_ptr<MarkerState> interaction = std::make_shared<MarkerState>();
    // Declared before `state`, whose initializer tests it to choose the kind of offer. It is null
    // in an ordinary level.
    std::unique_ptr<crittertest::CritterFamilyParts> critters;
    // Both branches end up as the base type, so the machine and the tests treat the two offers
    // alike.
    std::shared_ptr<DesperateBuyState> state =
        critters ? std::make_shared<CritterRescueDesperateBuyState>(score.bus, grulk, powers, critters->family)
                 : std::make_shared<DesperateBuyState>(score.bus, grulk, powers);
    std::shared_ptr<GameFailedState> gameFailed =
        std::make_shared<GameFailedState>(score.bus, playFab, provider, statistics, restartPopup);
    kq::lib::fsm::FiniteStateMachine machine;
    std::vector<int> addedBubbles;
    std::vector<float> addedTime;
    std::vector<std::string> failed;
    int offers = 0;
    // Not owned, and null until GiveCharacter has run.
    engine::GameObject* character = nullptr;

private:
    // One loaded scene for the models, and the animator state signals the character reports on.
    static bool LoadScene(engine::FrameLoop& loop, engine::SceneManager& scenes, di::SignalBus& bus) {
        bus.DeclareSignal<kq::lib::animation::AnimatorStateEnterSignal>();
        bus.DeclareSignal<kq::lib::animation::AnimatorStateExitSignal>();
        // The level fixture may have declared this signal already; the two above are declared by
        // this one alone.
        if (!bus.IsDeclared<kq::lib::startup::OrderedInitStatusSignal>()) {
            bus.DeclareSignal<kq::lib::startup::OrderedInitStatusSignal>();
        }
        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        // The load is completed by running frames, so the scene is there before later members
        // create objects in it.
        loop.RunFrames(2);
        return true;
    }
};

// The fixture has no character model, so no fail animation can play or end.
TEST(DesperateBuyState, WithoutACharacterTheOfferOpensAtOnceAndOnlyOnce) {
    LostLevel level;
    ASSERT_FALSE(level.grulk.HasAnimator());
    // With no animation to wait for, the offer opens during the entry itself.
    level.Lose();
    EXPECT_EQ(level.offers, 1);
    level.grulk.OnEndLevelAnimationEnded().Invoke();  // heard once only
    EXPECT_EQ(level.offers, 1);
}

TEST(DesperateBuyState, AContinueReturnsAtOnceUnlessPowersWereSpawned) {
    struct Case {
        const char* name;
        int bubbles;
        float seconds;
        int powers;
        bool backInTheSameFrame;
    };
    // Only a purchase with powers delays the return. The second case buys no bubbles, which also
    // shows that time alone is enough for a continue.
    const Case cases[] = {
        {"bubbles only", 5, 0.0f, 0, true},
        {"time only", 0, 15.0f, 0, true},
        {"bubbles and powers", 5, 0.0f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostLevel level;
        level.Lose();
        level.grulk.OnEndLevelAnimationEnded().Invoke();
        level.Buy(c.bubbles, c.seconds, c.powers);
        // A part of the purchase that is zero must send no signal at all, so an empty list is
        // expected and not a list holding 0.
        EXPECT_EQ(level.addedBubbles, c.bubbles > 0 ? std::vector<int>{c.bubbles} : std::vector<int>{});
        EXPECT_EQ(level.addedTime, c.seconds > 0 ? std::vector<float>{c.seconds} : std::vector<float>{});
        if (c.backInTheSameFrame) {
            EXPECT_EQ(level.machine.CurrentState(), level.interaction.get());
            continue;
        }
        EXPECT_EQ(level.machine.CurrentState(), level.state.get());
        // 175 frames are about 2.92 s and the 10 after them make 185, about 3.08 s, so the return
        // must fall between the two.
        level.loop.RunFrames(175);  // 2.9 s of game time
        EXPECT_EQ(level.machine.CurrentState(), level.state.get());
        level.loop.RunFrames(10);
        EXPECT_EQ(level.machine.CurrentState(), level.interaction.get());
    }
}

TEST(DesperateBuyState, AContinueAfterLeavingIsNotHeard) {
    LostLevel level;
    level.Lose();
    // No powers, so the state is left within this call and the next purchase meets a state that is
    // no longer active.
    level.Buy(3, 0.0f, 0);
    ASSERT_EQ(level.machine.CurrentState(), level.interaction.get());
    level.Buy(3, 0.0f, 0);
    // A subscription left behind would have added a second 3.
    EXPECT_EQ(level.addedBubbles, std::vector<int>{3});
}

TEST(DesperateBuyState, RefusingSendsTheLevelFailedCallAndHandlesItsAnswer) {
    struct Case {
        const char* name;
        bool failed;
        std::optional<std::string> result;
        int statisticsUpdates;
        int popups;
        const char* warning;
    };
    // The first case applies one update. The other two apply none and show the popup; only the
    // malformed text has to be quoted in a warning.
    const Case cases[] = {
        {"statistics applied", false, std::string(R"({"playerStatistics": [{"StatisticName": "X", "Value": 1}]})"), 1, 0,
         nullptr},
        {"call failed", true, std::nullopt, 0, 1, nullptr},
        {"malformed", false, std::string("[1,"), 0, 1, "Can't process LevelFailedResult from playfab: [1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostLevel level;
        level.Lose();
        level.grulk.OnEndLevelAnimationEnded().Invoke();
        // The retry popup's opening counts as the refusal: the machine moves on, and the failed
        // state sends its call on entry, so the checks need no frame in between.
        level.score.bus.Fire(s::RetryPopupOpenedSignal{});
        EXPECT_EQ(level.machine.CurrentState(), level.gameFailed.get());
        EXPECT_EQ(level.failed, std::vector<std::string>{"L7"});
        ASSERT_EQ(level.playFab.calls.size(), 1u);
        const auto& call = level.playFab.calls[0];
        EXPECT_EQ(call.action, CloudScriptAction::LevelFailed);
        EXPECT_EQ(call.parameter->Json, "{}");
        // Unlike the call for a won level, this one is not kept locally, though it is queued in
        // the same way.
        EXPECT_FALSE(call.storeRequestLocally);
        EXPECT_EQ(call.executionType, kq::lib::backend::ActionExecutionType::Queued);
        level.playFab.Answer(0, c.result, c.failed);
        EXPECT_EQ(static_cast<int>(level.statistics.updates.size()), c.statisticsUpdates);
        EXPECT_EQ(level.restartPopup.shown, c.popups);
        if (c.warning) {
            EXPECT_TRUE(level.log.Contains(c.warning, engine::LogLevel::Warning));
        }
    }
}

using kq::qb::bubbleshooter::CritterBabyAnimationParameters;
using kq::qb::bubbleshooter::CritterMotherAnimationParameters;
using kq::qb::bubbleshooter::GrulkAnimationParameters;

// A critter-rescue level lost twice: each time the whole family despairs with the character and the
// offer opens as in any level, and each continue calms the family down.
TEST(CritterRescueDesperateBuyState, TheFamilyDespairsWithTheCharacterAndCalmsDownAfterAContinue) {
    struct Case {
        const char* name;
        bool character;
    };
    // The family must react in both cases; what changes is when the offer opens, at once or after
    // the character's animation.
    const Case cases[] = {{"without a character", false}, {"with a character", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostLevel level(true);
        auto& family = level.critters->family;
        family.CreateMother();
        for (const auto color : {kq::lib::rack::BubbleColor::Color1, kq::lib::rack::BubbleColor::Color2}) {
            family.CreateBaby(color, family.GetBabyCritterRandomIndex());
        }
        // The babies have to be past their delay before the first loss, or they could miss its
        // trigger.
        level.loop.RunFrames(headlesstest::FramesFor(0.6));  // the babies' real-time delay
        engine::GameObject& mother = *family.Mother();
        const auto babies = family.Babies();
        ASSERT_EQ(babies.size(), 2u);
        (void)crittertest::Takes(mother, CritterMotherAnimationParameters::BabyRelease);
        if (c.character) level.GiveCharacter();
        // Makes sure the case really tests what its name says, since the timing below depends on
        // it.
        ASSERT_EQ(level.grulk.HasAnimator(), c.character);

        // The second round catches leftovers of the first: a listener kept too long would open the
        // offer twice, and one not set up again would leave it closed.
        for (int loss = 1; loss <= 2; ++loss) {
            SCOPED_TRACE(loss);
            level.Lose();
            ASSERT_EQ(level.machine.CurrentState(), level.state.get());
            EXPECT_TRUE(crittertest::Takes(mother, CritterMotherAnimationParameters::CritterFail));
            for (auto* baby : babies) EXPECT_TRUE(crittertest::Takes(*baby, CritterBabyAnimationParameters::CritterFail));
            if (c.character) {
                EXPECT_TRUE(crittertest::IsTriggered(*level.character, GrulkAnimationParameters::LevelFail));
                // The offer waits for the 0.5 s fail animation to end, then opens once.
                EXPECT_EQ(level.offers, loss - 1);
                // 0.4 s is short of the 0.5 s animation, and the further 0.3 s make 0.7 s, past
                // its end.
                level.loop.RunFrames(headlesstest::FramesFor(0.4));
                EXPECT_EQ(level.offers, loss - 1);
                level.loop.RunFrames(headlesstest::FramesFor(0.3));
            }
            EXPECT_EQ(level.offers, loss);
            // The babies must not be calm yet, so that the Idle found after the purchase can only
            // come from the continue.
            for (auto* baby : babies) EXPECT_FALSE(crittertest::Takes(*baby, CritterBabyAnimationParameters::Idle));

            // No powers are bought, so the return and the calming must both happen within this
            // call.
            level.Buy(3, 0.0f, 0);
            EXPECT_EQ(level.machine.CurrentState(), level.interaction.get());
            EXPECT_TRUE(crittertest::Takes(mother, CritterMotherAnimationParameters::Idle));
            for (auto* baby : babies) EXPECT_TRUE(crittertest::Takes(*baby, CritterBabyAnimationParameters::Idle));
            // The failure trigger was taken above, so finding it again would mean that the
            // continue had set it a second time.
            EXPECT_FALSE(crittertest::Takes(mother, CritterMotherAnimationParameters::CritterFail));
            // Leaves time for a late animation end; the offer must not open again once play has
            // resumed.
            level.loop.RunFrames(headlesstest::FramesFor(0.3));
            EXPECT_EQ(level.offers, loss);
        }
    }
}

}  // namespace
