// The level tutorial's plan: the locks per main level, the lessons per level index, and the
// modules' rewrites of the level machine.
#include <gtest/gtest.h>

#include <typeindex>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/fsm/ChangeInputState.hpp"
#include "foundation/fsm/DelayState.hpp"
#include "level/states/IGlitterFeverIntroState.hpp"
#include "level_ui/tutorial/BackgroundShadeStates.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/UnlimitedPowerupsSignal.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/WinCheckState.hpp"
#include "level_ui/tutorial/FTUEManagerBubbleshooter.hpp"
#include "level_ui/tutorial/FeatureLockModules.hpp"
#include "level_ui/tutorial/LessonModules.hpp"
#include "level_ui/tutorial/LevelFlowModules.hpp"
#include "level_ui/tutorial/PowerUpLesson.hpp"
#include "tests/level_ui/TutorialFixture.hpp"

namespace {

using namespace tutorialtest;
using ftue::FtueStepId;
using kq::lib::rack::PowerUpType;
namespace bs = kq::qb::bubbleshooter;

// Reports a fixed level, counted from zero: main level 8 is index 7. It has no level model and
// returns the modifiers it is given unchanged.
struct Progress final : kq::qb::level::IFunnelProgressProvider {
    explicit Progress(int level) : level(level) {}
    int CurrentLevel() const override { return level; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers& active) const override { return active; }
    int level;
};

// Goes from step ids to names and back through TutorialStepList, so the tests switch steps off in
// the same textual form that the configuration's list is built from.
std::shared_ptr<const ftue::FTUEConfiguration> StepsOff(std::vector<FtueStepId> steps) {
    auto configuration = std::make_shared<ftue::FTUEConfiguration>();
    std::vector<std::string> names;
    for (FtueStepId step : steps) names.emplace_back(StepName(step));
    configuration->disabledTutorialSteps = qb::ui::popups::TutorialStepList(names);
    return configuration;
}

// Gives the expected plan as runtime types. Plans are compared as vectors, so the order of the
// arguments counts as well as their presence, and Types<>() stands for a level without modules.
template <class... T>
std::vector<std::type_index> Types() {
    return {std::type_index(typeid(T))...};
}

// Plan() runs the real manager for a chosen level and reduces the result to a list of module
// types, with the hidden power-ups and the lesson's power-up kept beside it for the tests to read.
class TutorialPlanTest : public ::testing::Test, protected TutorialScreens {
protected:
    TutorialPlanTest() {
        // The signals are declared before any manager runs, since modules such as the one for the
        // grulk power listen for them.
        container.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal>();
        container.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::UnlimitedPowerupsSignal>();
    }
    // The modules applied for a level of the main sequence at index i, or of another funnel.
    std::vector<std::type_index> Plan(int mainLevel, std::optional<int> otherFunnelLevel = std::nullopt) {
        Progress main(mainLevel);
        Progress other(otherFunnelLevel.value_or(0));
        // The first provider is the funnel being played, the second the main sequence. For a main
        // level both are the same object; for an event level they differ, and the two level
        // numbers are independent.
        ftue::FTUEManagerBubbleshooter manager(otherFunnelLevel ? &other : &main, static_cast<const kq::qb::level::IFunnelProgressProvider*>(&main));
        // The machine has no states, so this shows which modules are chosen, not what they
        // rewrite.
        fsm::FiniteStateMachine machine;
        manager.ApplyModules(machine, container);
        std::vector<std::type_index> types;
        // Cleared on each call, because a plan without a lock or power-up module sets neither, and
        // the previous level's values would remain.
        hidden.clear();
        powerUp = PowerUpType::None;
        for (auto* module : manager.AppliedModules()) {
            // Dereferencing the pointer gives the module's dynamic type rather than the base type.
            // The results are copied out here because the manager is local to this function.
            types.emplace_back(typeid(*module));
            if (auto* lock = dynamic_cast<ftue::DisablePowerupButtonsModule*>(module)) hidden = lock->DisabledPowerUpTypes();
            if (auto* lesson = dynamic_cast<ftue::PowerUpModule*>(module)) powerUp = lesson->Type();
        }
        return types;
    }
    // Both fields describe the latest Plan() call only, so they have to be read after it and
    // before the next one.
    std::vector<PowerUpType> hidden;
    PowerUpType powerUp = PowerUpType::None;
};

TEST_F(TutorialPlanTest, TheLessonTableByLevelIndexAfterTheLocks) {
    using namespace kq::qb::ftue;
    const struct {
        int index;
        std::vector<std::type_index> modules;
        PowerUpType powerUp;
    } cases[] = {
        {0, Types<DisablePowerupButtonsModule, DisableChargebarModule, DisableGlitterFeverModule, AimingModule, LoadNextLevelModule,
                  ReloadLostLevelModule, DisableHomeButtonModule>(), PowerUpType::None},
        {1, Types<DisablePowerupButtonsModule, DisableChargebarModule, DisableGlitterFeverModule, BouncingModule, LoadNextLevelModule,
                  ReloadLostLevelModule, DisableHomeButtonModule>(), PowerUpType::None},
        {2, Types<DisablePowerupButtonsModule, DisableChargebarModule, DisableGlitterFeverModule, SwappingModule, LoadNextLevelModule,
                  ReloadLostLevelModule, DisableHomeButtonModule>(), PowerUpType::None},
        // After the fourth level the metagame follows: no next level.
        {3, Types<DisablePowerupButtonsModule, DisableChargebarModule, DisableGlitterFeverModule, RescueGamemodeModule,
                  ReloadLostLevelModule, DisableHomeButtonModule>(), PowerUpType::None},
        {4, Types<DisablePowerupButtonsModule, DisableGlitterFeverModule, ChargebarModule, GrulkPower1Module>(), PowerUpType::None},
        {5, Types<DisablePowerupButtonsModule>(), PowerUpType::None},
        {7, Types<DisablePowerupButtonsModule, PowerUpModule>(), PowerUpType::ColorBomb},
        {9, Types<DisablePowerupButtonsModule, EscortGamemodeModule>(), PowerUpType::None},
        {10, Types<DisablePowerupButtonsModule, StaticBlockerModule>(), PowerUpType::None},
        {12, Types<DisablePowerupButtonsModule, PowerUpModule>(), PowerUpType::MultiMatcher},
        {14, Types<DisablePowerupButtonsModule, Grulkpower2Module>(), PowerUpType::None},
        {25, Types<DisablePowerupButtonsModule, PowerUpModule>(), PowerUpType::ColorRemover},
        {47, Types<PowerUpModule>(), PowerUpType::ClearVisibleRack},
        {48, Types<>(), PowerUpType::None},
        {109, Types<TimeAttackGamemodeModule>(), PowerUpType::None},
    };
    // Each power-up lesson falls on the level where its lock ends. ColorBomb is hidden up to main
    // level 7 and taught at index 7, which is main level 8; MultiMatcher, ColorRemover and
    // ClearVisibleRack follow the same way at indices 12, 25 and 47.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Plan(c.index), c.modules);
        EXPECT_EQ(powerUp, c.powerUp);
    }
}

TEST_F(TutorialPlanTest, AnEventLevelGetsTheLocksOfTheMainLevelButNoLesson) {
    using namespace kq::qb::ftue;
    // Main index 3 is main level 4, so its power-up and charge bar locks apply to the event too.
    // The glitter fever, home button and level loading modules seen at index 3 of the main
    // sequence are absent.
    EXPECT_EQ(Plan(3, 0), (Types<DisablePowerupButtonsModule, DisableChargebarModule>()));
    // Five entries for four power-ups, because None is in the list as well.
    EXPECT_EQ(hidden.size(), 5u);
    // Main index 60 is past the last lock, which leaves an event level with no modules at all.
    EXPECT_EQ(Plan(60, 0), Types<>());
}

TEST_F(TutorialPlanTest, TheLockTableForMainLevelsOneTo48) {
    const std::vector<PowerUpType> all{PowerUpType::None, PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack,
                                       PowerUpType::MultiMatcher};
    // Covers both sides of every boundary: 7 and 8, 12 and 13, 25 and 26, 47 and 48. At 48 no
    // branch applies and the expected list stays empty.
    for (int n = 1; n <= 48; ++n) {
        SCOPED_TRACE(n);
        std::vector<PowerUpType> expected;
        if (n <= 7) expected = all;
        else if (n <= 12) expected = {PowerUpType::ColorRemover, PowerUpType::MultiMatcher, PowerUpType::ClearVisibleRack};
        else if (n <= 25) expected = {PowerUpType::ClearVisibleRack, PowerUpType::ColorRemover};
        else if (n <= 47) expected = {PowerUpType::ClearVisibleRack};
        // The event's own level, 200, is far from the main level under test, so a lock that
        // followed the wrong number would show. The comparison below includes the order of the
        // types.
        const auto plan = Plan(n - 1, 200);
        EXPECT_EQ(hidden, expected);
        const bool chargeBarOff = std::find(plan.begin(), plan.end(), std::type_index(typeid(ftue::DisableChargebarModule))) != plan.end();
        // The charge bar comes free at main level 5, the same level (index 4) on which
        // ChargebarModule is in the plan.
        EXPECT_EQ(chargeBarOff, n <= 4);
    }
}

// The aiming lesson has a dialog step and a popup step and stays enabled while either is on; it
// goes only in the fourth row, where both are off. The time attack lesson has a single popup step,
// so the last row is enough to switch it off.
TEST_F(TutorialPlanTest, ALessonModuleAddsItsStateUnlessAllItsStepsAreOff) {
    const struct {
        std::vector<FtueStepId> off;
        bool dialogLesson, popupLesson;
    } cases[] = {
        {{}, true, true},
        {{FtueStepId::ftue_lvl_0001_bs_dialog_01}, true, true},
        {{FtueStepId::ftue_lvl_0001_bs_popup_01}, true, true},
        {{FtueStepId::ftue_lvl_0001_bs_dialog_01, FtueStepId::ftue_lvl_0001_bs_popup_01}, false, true},
        {{FtueStepId::ftue_lvl_0016_bs_popup_01}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off.size());
        ftue::AimingModule aiming(nullptr);
        aiming.UseConfiguration(StepsOff(c.off));
        EXPECT_EQ(aiming.IsLessonEnabled(), c.dialogLesson);
        ftue::TimeAttackGamemodeModule timeAttack(nullptr);
        timeAttack.UseConfiguration(StepsOff(c.off));
        EXPECT_EQ(timeAttack.IsLessonEnabled(), c.popupLesson);
    }
}

// A game mode whose status the test sets.
using GameModeTypeOf = decltype(std::declval<bs::IGameModeManager&>().CurrentGameMode());
// The game mode itself is a default value; only the gameplay status steers the win check, and it
// starts as a loss.
struct FixedGameMode final : bs::IGameModeManager {
    GameModeTypeOf CurrentGameMode() const override { return {}; }
    bs::GameplayStatus GameplayStatus() override { return status; }
    bs::GameplayStatus status = bs::GameplayStatus::Lose;
};

// A win check whose loss leads to "failed" stands for the level flow. The module has to put its
// own reload state in place of that target.
TEST_F(TutorialPlanTest, ALostTutorialLevelReloadsAndAMachineWithoutAWinCheckStaysAsItIs) {
    FixedGameMode mode;
    fsm::FiniteStateMachine machine;
    auto check = std::make_shared<bs::WinCheckState>(mode);
    Log path;
    auto failed = std::make_shared<StepState>("failed", path, false);
    machine.AddState(check);
    machine.AddState(failed);
    check->SetLose(fsm::Transition(check.get(), failed.get(), fsm::Mode::Push));
    ftue::ReloadLostLevelModule module;
    module.ModifyGameFlow(machine, container);
    // One state more than the two added above: the reload state. "failed" stays registered, only
    // the loss transition no longer points to it.
    ASSERT_EQ(machine.States().size(), 3u);
    EXPECT_NE(dynamic_cast<ftue::ReloadLevelState*>(check->Lose().To()), nullptr);
    // The replaced transition keeps the mode it had, so the machine's stack is handled as before.
    EXPECT_EQ(check->Lose().TransitionMode(), fsm::Mode::Push);
    // Without a scene service or a character the state still reloads nothing and does not crash.
    machine.Start();
    // The machine ran with a lost game and "failed" was not entered, so the new target was taken
    // at run time too.
    EXPECT_TRUE(path.empty());

    fsm::FiniteStateMachine plain;
    plain.AddState(std::make_shared<StepState>("only", path, false));
    module.ModifyGameFlow(plain, container);
    // With no win check to redirect, no reload state is added either.
    EXPECT_EQ(plain.States().size(), 1u);
}

// A challenge intro stand-in for the bypass.
class ChallengeIntro final : public StepState, public bs::IGlitterFeverIntroState {
public:
    using StepState::StepState;
};

// In the first round the chain is character, challenge, aim, and the bypass joins character to
// aim. In the second, character leads to "other"; the challenge is present in the machine but does
// not follow, so the path must stay as wired.
TEST_F(TutorialPlanTest, TheChallengeIntroIsBypassedOnlyWhenItFollowsTheCharacterIntro) {
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows);
        Log path;
        fsm::FiniteStateMachine machine;
        auto character = std::make_shared<AnchorState>("character", path);
        auto challenge = std::make_shared<ChallengeIntro>("challenge", path);
        auto aim = std::make_shared<StepState>("aim", path, false);
        auto other = std::make_shared<StepState>("other", path, false);
        for (auto s : std::vector<std::shared_ptr<fsm::IState>>{character, challenge, aim, other}) machine.AddState(s);
        // The cast gives both branches of the conditional one common pointer type; the two state
        // classes are different.
        character->SetFinished(fsm::Transition(character.get(), follows ? static_cast<fsm::IState*>(challenge.get()) : other.get(),
                                               fsm::Mode::PushPop));
        challenge->SetFinished(fsm::Transition(challenge.get(), aim.get(), fsm::Mode::Push));
        // The states are matched by type, the second one through its interface, and the rewiring
        // has to be done before the machine starts.
        ftue::BypassFollowingState<AnchorState, bs::IGlitterFeverIntroState>(machine);
        machine.Start();
        EXPECT_EQ(path, follows ? (Log{"character", "aim"}) : (Log{"character", "other"}));
        if (follows) {
            // The character state takes over the challenge's outgoing transition together with its
            // mode: it was wired with PushPop and now leaves with Push.
            EXPECT_EQ(character->Finished().TransitionMode(), fsm::Mode::Push);
        }
    }
}

// Sets up the smallest flow the power lesson can hook into, a spawn state leading to aim, and
// keeps a copy of that transition. The machine is not started; the tests fire signals and look at
// how the wiring changes.
class PowerLessonTest : public ::testing::Test, protected TutorialScreens {
protected:
    PowerLessonTest() {
        container.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal>();
        spawn = std::make_shared<bs::GrulkPowerSpawnState>(container.Bus(), configuration);
        aim = std::make_shared<StepState>("aim", path, false);
        machine.AddState(spawn);
        machine.AddState(aim);
        original = fsm::Transition(spawn.get(), aim.get(), fsm::Mode::PushPop);
        // Comparing with this copy tells whether the lesson is currently wired in (different) or
        // not (equal).
        spawn->SetFinished(original);
    }
    void Spawn() { container.Bus().Fire(kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal{}); }
    void Leave() { container.Bus().Fire(kq::lib::signals::FTUEStateLeaveSignal{}); }

    bs::BubbleShooterConfiguration configuration;
    Log path;
    fsm::FiniteStateMachine machine;
    std::shared_ptr<bs::GrulkPowerSpawnState> spawn;
    std::shared_ptr<StepState> aim;
    fsm::Transition original;
};

// Follows one lesson through its life: subscribed by ModifyGameFlow, wired in on the first spawn
// signal, wired out on the leave signal, and deaf to a second spawn.
TEST_F(PowerLessonTest, ItRunsBeforeTheHandlersSubscribedAfterItAndOnlyForTheFirstSpawn) {
    ftue::GrulkPower1Module module(nullptr, container.Bus());
    module.ModifyGameFlow(machine, container);
    // A handler subscribed later (the interaction state's) sees the rewritten spawn state.
    std::vector<bool> rewrittenWhenSeen;
    // Subscribed after the module, so it should be called after it. If the module came later, this
    // handler would still see the original transition and record false.
    container.Bus().Subscribe<kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal>(
        &path, [this, &rewrittenWhenSeen] { rewrittenWhenSeen.push_back(!(spawn->Finished() == original)); });
    Spawn();
    EXPECT_EQ(rewrittenWhenSeen, std::vector<bool>{true});
    // The two states of the fixture plus the six the lesson adds. They are added when the signal
    // arrives, not by ModifyGameFlow.
    EXPECT_EQ(machine.States().size(), 2u + 6u);
    // Walks the start of the inserted chain by following each Finished transition: the input
    // change, then a two second wait that obeys the time scale, then the background shade.
    auto* first = dynamic_cast<kq::lib::fsm::ChangeInputState*>(spawn->Finished().To());
    ASSERT_NE(first, nullptr);
    auto* delay = dynamic_cast<kq::lib::fsm::DelayState*>(first->Finished().To());
    ASSERT_NE(delay, nullptr);
    EXPECT_FLOAT_EQ(delay->DelayInSeconds(), 2.0f);
    EXPECT_FALSE(delay->IgnoreTimeScale());
    EXPECT_NE(dynamic_cast<ftue::BackgroundShadeShowState*>(delay->Finished().To()), nullptr);
    // The popup's end puts the spawn state's way back; a second spawn changes nothing.
    Leave();
    EXPECT_EQ(spawn->Finished(), original);
    Spawn();
    EXPECT_EQ(spawn->Finished(), original);
    // The six lesson states stay in the machine after the lesson; only the transition is restored.
    // A second insertion would have made fourteen.
    EXPECT_EQ(machine.States().size(), 8u);
    // The handler refers to a local vector while the bus belongs to the fixture and outlives it,
    // so the subscription must end here.
    container.Bus().Unsubscribe<kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal>(&path);
}

// Two ways for nothing to happen. With the step off, the module does not wait for the signal at
// all. With no spawn state, it waits, finds nothing to rewire when the signal comes, stops waiting
// and adds no states.
TEST_F(PowerLessonTest, StepTwentyOffOrNoSpawnStateLeavesTheMachineAlone) {
    ftue::GrulkPower1Module off(nullptr, container.Bus());
    off.UseConfiguration(StepsOff({FtueStepId::ftue_lvl_0005_bs_popup_02}));
    off.ModifyGameFlow(machine, container);
    EXPECT_FALSE(off.WaitsForPowerSpawn());
    Spawn();
    EXPECT_EQ(spawn->Finished(), original);

    fsm::FiniteStateMachine noSpawn;
    noSpawn.AddState(std::make_shared<StepState>("aim", path, false));
    ftue::GrulkPower1Module module(nullptr, container.Bus());
    module.ModifyGameFlow(noSpawn, container);
    // The missing spawn state is not noticed in ModifyGameFlow; the search is made when the signal
    // fires.
    ASSERT_TRUE(module.WaitsForPowerSpawn());
    Spawn();
    EXPECT_FALSE(module.WaitsForPowerSpawn());
    EXPECT_EQ(noSpawn.States().size(), 1u);
}

// Only ColorBomb and MultiMatcher depend on a configurable step, so the other two lessons remain
// enabled with both steps off. None has no lesson under either configuration.
TEST(PowerUpLesson, OnlyTheFirstTwoPowerUpsCanBeSwitchedOff) {
    const struct {
        PowerUpType type;
        bool on, withStepsOff;
    } cases[] = {
        {PowerUpType::ColorBomb, true, false},   {PowerUpType::MultiMatcher, true, false},
        {PowerUpType::ColorRemover, true, true}, {PowerUpType::ClearVisibleRack, true, true},
        {PowerUpType::None, false, false},
    };
    di::Container container;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new module for each type, because UseConfiguration changes it and the first check
        // needs one without any steps off.
        ftue::PowerUpModule module(nullptr, container.Bus());
        EXPECT_EQ(module.IsTutorialEnabled(c.type), c.on);
        module.UseConfiguration(StepsOff({FtueStepId::ftue_lvl_0008_bs_dialog_01, FtueStepId::ftue_lvl_0013_bs_dialog_01}));
        EXPECT_EQ(module.IsTutorialEnabled(c.type), c.withStepsOff);
    }
}

// Before the insertion the chain is intro, shade, aim. Afterwards intro leads to the lesson with
// Push, and the lesson to aim with PushPop, the mode intro had. The shade state between them is no
// longer reached, which the path confirms.
TEST(PowerUpLesson, TheLessonRunsBetweenTheIntroAndTheFirstAimWithTheIntrosOldMode) {
    Log path;
    fsm::FiniteStateMachine machine;
    auto intro = std::make_shared<AnchorState>("intro", path);
    auto shade = std::make_shared<StepState>("chained after the intro", path);
    auto aim = std::make_shared<DerivedAnchorState>("aim", path, false);
    machine.AddState(intro);
    machine.AddState(shade);
    machine.AddState(aim);
    intro->SetFinished(fsm::Transition(intro.get(), shade.get(), fsm::Mode::PushPop));
    shade->SetFinished(fsm::Transition(shade.get(), aim.get(), fsm::Mode::PushPop));
    // Left out of the machine and without a Finished transition on purpose: InsertAfterIntro does
    // both.
    auto lesson = std::make_shared<StepState>("lesson", path);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    ASSERT_TRUE((ftue::InsertAfterIntro<AnchorState, DerivedAnchorState>(machine, lesson)));
    EXPECT_EQ(intro->Finished().TransitionMode(), fsm::Mode::Push);
    EXPECT_EQ(lesson->Finished().TransitionMode(), fsm::Mode::PushPop);
    machine.Start();
    EXPECT_EQ(path, (Log{"intro", "lesson", "aim"}));

    fsm::FiniteStateMachine noAim;
    auto lone = std::make_shared<AnchorState>("intro", path);
    noAim.AddState(lone);
    // Without an aim state there is nowhere to lead the lesson, so the call returns false, and the
    // count below shows that the lesson was not registered.
    EXPECT_FALSE((ftue::InsertAfterIntro<AnchorState, DerivedAnchorState>(noAim, std::make_shared<StepState>("lesson", path))));
    EXPECT_EQ(noAim.States().size(), 1u);
}

}  // namespace
