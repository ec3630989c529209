// The metagame tutorial on the metagame machine's first states: which modules apply at which
// level, the locks of the main screen below the events' unlock level, and the welcome and
// full-unlock dialogs after the preparation state.
#include <typeinfo>

#include "foundation/fsm/ClassName.hpp"
#include "tests/level_ui/MetaTutorialFixture.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"

namespace metatutorialtest {
namespace {

using tutorialtest::StepState;

// The type is passed separately because callers take typeid of the dereferenced pointer, which
// gives the dynamic class of a polymorphic object. For a null object the type is ignored.
std::string ShortName(const void* object, const std::type_info& type) {
    return object == nullptr ? "none" : kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(type));
}

// How opaque the button is drawn by a group of its own (1 without one).
float AlphaOf(const ui::Button& button) {
    const auto* group = button.GetGameObject().GetComponent<ui::CanvasGroup>();
    return group != nullptr ? group->alpha : 1.0f;
}

class MetagameTutorialTest : public MetaTutorialFixture {
protected:
    // resend -> prepare -> chapter, as the metagame machine chains its first states.
    void BuildMachine() {
        // Each call builds a fresh chain and replaces the previous machine, so states altered by
        // modules are not reused. The transitions are set here, before Apply, and the dialog
        // states of the modules then run between the preparation and the chapter. The chapter gets
        // no transition, so the chain ends there.
        auto resend = std::make_shared<StepState>("Resend", steps);
        // Created through the container so that it receives the services the fixture bound.
        auto prepare = std::shared_ptr<meta::PrepareVillageState>(container.Instantiate<meta::PrepareVillageState>());
        auto chapter = std::make_shared<StepState>("Chapter", steps, false);
        machine = std::make_unique<kq::lib::fsm::FiniteStateMachine>(resend);
        machine->AddState(prepare);
        machine->AddState(chapter);
        resend->SetFinished(kq::lib::fsm::Transition(resend.get(), prepare.get(), kq::lib::fsm::Mode::PushPop));
        prepare->Finished = kq::lib::fsm::Transition(prepare.get(), chapter.get(), kq::lib::fsm::Mode::PushPop);
        // A plain pointer for comparing identities; the machine keeps the state alive, so it is
        // valid only until the next BuildMachine.
        chapterState = chapter.get();
    }
    // Needs BuildMachine first. The names come back in the order the modules were applied, and the
    // cases compare that order as well.
    std::vector<std::string> Apply() {
        std::vector<std::string> names;
        for (auto* module : manager.ApplyModules(*machine, container)) names.push_back(ShortName(module, typeid(*module)));
        return names;
    }
    // The machine runs into the preparation state, then the main screen comes and its panels load.
    meta::MetagameCanvasController& Run() {
        machine->Start();
        auto& main = ShowMainScreen();
        // Adds ten frames to those ShowMainScreen has already run, giving the machine time to
        // leave the preparation once the panels are there.
        loop.RunFrames(10);
        return main;
    }
    // Gives the class and not the individual state: the resend and the chapter step both read
    // "StepState". Cases that must tell them apart compare with chapterState instead.
    std::string Current() const {
        auto* state = machine->CurrentState();
        // Dereferencing a null pointer inside typeid would throw std::bad_typeid, so typeid(void)
        // fills the place and ShortName answers "none".
        return ShortName(state, state != nullptr ? typeid(*state) : typeid(void));
    }
    static std::string MessageOf(ftue::FTUEMessageCanvasController& dialog) { return dialog.dialogPanel->messageText->Text(); }

    // Declared before the machine, so the log outlives the states it was passed to.
    tutorialtest::Log steps;
    std::unique_ptr<kq::lib::fsm::FiniteStateMachine> machine;
    StepState* chapterState = nullptr;
    ftue::FTUEManagerMetagame manager;
};

// The rows pin down three conditions. The lock needs a level below the unlock level (3 < 14). The
// announcement needs the two to be equal (14 and 14) and its step enabled. The welcome needs level
// 4, a next chest at exactly 5 and its step enabled. They are independent: with level 4 and unlock
// level 4 the lock drops out, while the announcement and the welcome both apply, in that order.
TEST_F(MetagameTutorialTest, ModulesApplyByLevelStepsAndTheLevelFiveChest) {
    const struct {
        const char* name;
        int level;
        int eventsUnlockLevel;
        std::vector<FtueStepId> off;
        std::vector<int> chests;
        std::vector<std::string> applied;
    } cases[] = {
        {"below the unlock level: the lock only", 3, 14, {}, {5}, {"MetaChapterLockModule"}},
        {"level 4, chest 5 to earn: lock and welcome", 4, 14, {}, {5}, {"MetaChapterLockModule", "MetaIntroModule"}},
        {"level 4, chest 5 claimed (next is 10)", 4, 14, {}, {10}, {"MetaChapterLockModule"}},
        {"level 4, no chest left", 4, 14, {}, {}, {"MetaChapterLockModule"}},
        {"level 4, welcome step off", 4, 14, {FtueStepId::ftue_lvl_0005_mg_dialog_01}, {5}, {"MetaChapterLockModule"}},
        {"at the unlock level: the announcement", 14, 14, {}, {20}, {"MetaFullUnlockModule"}},
        {"at the unlock level, its step off: none, so the resume flow runs", 14, 14,
         {FtueStepId::ftue_lvl_0015_mg_dialog_01}, {20}, {}},
        {"past the unlock level: none", 15, 14, {}, {20}, {}},
        {"unlock level 4: announcement and welcome, no lock", 4, 4, {}, {5}, {"MetaFullUnlockModule", "MetaIntroModule"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one process, and two of them expect the announcement. Without this reset
        // an activation from the earlier row could suppress it in the later one, and the rows that
        // expect nothing could pass for the wrong reason.
        ftue::MetaFullUnlockModule::ResetActivatedDuringThisSessionForTests();
        SetSteps(c.level, c.eventsUnlockLevel, c.off);
        chests.levels = c.chests;
        // A new machine for each row, after the row's settings are in place, so no row sees what
        // an earlier one added.
        BuildMachine();
        EXPECT_EQ(Apply(), c.applied);
    }
    ExpectInputBackToNormal();
}

TEST_F(MetagameTutorialTest, BelowTheUnlockLevelOnlyTheCollectionAndVillageCanBeReached) {
    SetSteps(3);
    BuildMachine();
    ASSERT_EQ(Apply(), std::vector<std::string>{"MetaChapterLockModule"});
    auto& main = Run();
    EXPECT_EQ(Current(), "StepState") << "no dialog: the machine goes on to the Village";

    for (int i = 0; i < meta::PanelIndex::Count; ++i) {
        // Three of the five panels are locked at level 3, which leaves the collection and the
        // village.
        const bool locked = i == meta::PanelIndex::Shop || i == meta::PanelIndex::Challenges || i == meta::PanelIndex::Social;
        EXPECT_EQ(main.GetBottomHudButton(i)->interactable, !locked) << "navigation button " << i;
        // A locked button is drawn dimmed, the others as they were.
        EXPECT_FLOAT_EQ(AlphaOf(*main.GetBottomHudButton(i)), locked ? meta::MetaHudBottomNavBarView::kLockedAlpha : 1.0f)
            << "navigation button " << i;
        // The panel itself is switched off along with its button, so the lock does not rest on the
        // button alone.
        EXPECT_EQ(main.PanelController().IsPanelActive(i), !locked) << "panel " << i;
    }
    EXPECT_TRUE(main.CurrencyButtonActionDisabled());
    auto* currency = fw::FindChildComponent<ui::Button>(main.GetGameObject(), meta::MetagameCanvasController::kCurrencyPath);
    ASSERT_NE(currency, nullptr);
    // Unlocked, this click would reach the listener from BuildMainScreen and raise the count to 1.
    currency->Click();
    EXPECT_EQ(currencyClicks, 0) << "the currency display leads nowhere";

    // Pressing a locked button does not move the strip.
    main.GetBottomHudButton(meta::PanelIndex::Shop)->Click();
    // Forty frames are enough for the strip to move: the welcome test sees an allowed click arrive
    // at its panel in the same time. Staying on the village therefore means the click was refused,
    // not that it was still under way.
    loop.RunFrames(40);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village);

    // The lock ran once: a later load signal of the same scene changes nothing.
    main.LockBottomHudButton(meta::PanelIndex::Shop, false);
    // The Shop was unlocked by hand just before, so a second run of the lock would be visible as
    // the button going back to disabled.
    bus.Fire(meta::MetagamePanelsLoadedSignal{});
    EXPECT_TRUE(main.GetBottomHudButton(meta::PanelIndex::Shop)->interactable);
    EXPECT_FLOAT_EQ(AlphaOf(*main.GetBottomHudButton(meta::PanelIndex::Shop)), 1.0f) << "unlocked, it is drawn as before";
    ExpectInputBackToNormal();
}

// Level 4 is below 14 and the default chest is at 5, so the lock and the welcome both apply here.
TEST_F(MetagameTutorialTest, TheWelcomeDialogHoldsTheMainScreenUntilTheNextTouch) {
    SetSteps(4);
    BuildMachine();
    ASSERT_EQ(Apply(), (std::vector<std::string>{"MetaChapterLockModule", "MetaIntroModule"}));
    auto& main = Run();
    EXPECT_EQ(loading.hidden, 1) << "the loading screen goes when the preparation is left";
    ASSERT_EQ(Current(), "MetaIntroDialogState");
    ftue::FTUEMessageCanvasController* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ParentCanvasController, nullptr) << "a root dialog";
    EXPECT_EQ(MessageOf(*dialog), "ftue_lvl_0005_mg_dialog_01_desc");
    // Only the opening has been logged so far; the matching "leave" must not appear until the
    // touch has closed the dialog.
    EXPECT_EQ(signals, (tutorialtest::Log{"enter"}));

    // The main screen does not react meanwhile.
    main.GetBottomHudButton(meta::PanelIndex::GrulkCollection)->Click();
    // The collection is chosen because the chapter lock leaves it open. If the strip stays put,
    // the dialog is what holds it, not the lock.
    loop.RunFrames(40);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village);

    Tap();
    // Leaves time for the dialog to close and the machine to move on before either is checked.
    loop.RunFrames(30);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(machine->CurrentState(), chapterState) << "on to the Village state";
    EXPECT_EQ(signals, (tutorialtest::Log{"enter", "leave"}));
    // The same click as before the touch, now expected to move the strip, which shows that the
    // hold was lifted and not just the dialog removed.
    main.GetBottomHudButton(meta::PanelIndex::GrulkCollection)->Click();
    loop.RunFrames(40);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::GrulkCollection) << "the main screen works again";
    ExpectInputBackToNormal();
}

// Level 14 equals the default unlock level, so the lock no longer applies, and with the only chest
// at 5 the welcome does not either.
TEST_F(MetagameTutorialTest, TheFullUnlockIsAnnouncedOnTheFirstLoadOfTheRunOnly) {
    SetSteps(14);
    BuildMachine();
    ASSERT_EQ(Apply(), std::vector<std::string>{"MetaFullUnlockModule"});
    Run();
    ASSERT_EQ(Current(), "MetaUnlockState");
    ftue::FTUEMessageCanvasController* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageOf(*dialog), "ftue_lvl_0015_mg_dialog_01_desc");
    Tap();
    loop.RunFrames(30);
    EXPECT_EQ(machine->CurrentState(), chapterState);

    // The scene loads again at the same level: nothing applies, so the resume flow would.
    ftue::FTUEManagerMetagame again;
    // Both the manager and the machine are new and the level is unchanged, so the static
    // activation state is the only thing that can keep the module from applying. For that reason
    // it must not be reset within this test.
    BuildMachine();
    EXPECT_TRUE(again.ApplyModules(*machine, container).empty());
    ExpectInputBackToNormal();
}

}  // namespace
}  // namespace metatutorialtest
