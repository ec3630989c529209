// The tutorial's configuration, its state base (signals, text keys, dialogs, popups, the forced
// button) and the module injection.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "level/input/InputManager.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"

#include "foundation/serialization/JsonRecord.hpp"
#include "level_ui/tutorial/BackgroundShadeStates.hpp"
#include "level_ui/tutorial/BaseFTUEModule.hpp"
#include "level_ui/tutorial/BaseFTUEState.hpp"
#include "tests/level_ui/TutorialFixture.hpp"

namespace {

using namespace tutorialtest;
using ftue::FTUEConfiguration;
using ftue::FtueStepId;

// The configuration as title data would give it: {"disabledTutorialSteps": <value>}.
FTUEConfiguration Read(const std::string& valueJson) {
    // The value is pasted in as raw JSON, so a text has to bring its own quotes: "[]" in quotes is
    // a text that holds an array, while a bare [] is an array. The unlock level is fixed at 9 so
    // that a test can tell whether the rest of the record survived.
    const auto data = kq::lib::serialization::Json::parse(R"({"eventsUnlockLevel": 9, "disabledTutorialSteps": )" + valueJson + "}");
    auto read = kq::lib::serialization::JsonRecord::FromJsonValue<FTUEConfiguration>(data);
    EXPECT_TRUE(read.has_value()) << valueJson;
    // The default record lets the caller go on after a failed read, which the line above has
    // already reported.
    return read.value_or(FTUEConfiguration{});
}

// The list may come as a text holding a JSON array or as an array itself. Blank texts and null
// mean an empty list without an error. Names match with exact case, so the upper-case spelling
// switches nothing off. One wrong entry discards the whole list: a step name followed by 4 leaves
// that step on.
TEST(FtueStepTable, TextsAndArraysSwitchOffExactlyTheNamedSteps) {
    const struct {
        const char* value;
        // The steps expected to be off; all the others of the 30 must be on.
        std::vector<FtueStepId> off;
        bool error;
    } cases[] = {
        {R"("[]")", {}, false},
        {R"("")", {}, false},
        {R"("  \t ")", {}, false},
        {"null", {}, false},
        {R"("[\"ftue_lvl_0001_bs_dialog_01\"]")", {FtueStepId::ftue_lvl_0001_bs_dialog_01}, false},
        {R"(" [\"ftue_agegate_02\", \"ftue_lvl_0016_bs_popup_01\"] ")", {FtueStepId::ftue_agegate_02, FtueStepId::ftue_lvl_0016_bs_popup_01}, false},
        {R"("[\"FTUE_LVL_0001_BS_DIALOG_01\"]")", {}, false},
        {R"("[\"ftue_no_such_step\"]")", {}, false},
        {R"(["ftue_lvl_0002_bs_popup_01"])", {FtueStepId::ftue_lvl_0002_bs_popup_01}, false},
        // Not an array of texts: an error naming the text, and every step stays on.
        {R"("ftue_lvl_0001_bs_dialog_01")", {}, true},
        {R"("[\"ftue_lvl_0001_bs_dialog_01\"")", {}, true},
        {R"("[3]")", {}, true},
        {R"("{\"a\": 1}")", {}, true},
        {R"(["ftue_lvl_0001_bs_dialog_01", 4])", {}, true},
        {"12", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Created anew for each case and before the read, so the count below holds only this
        // case's errors.
        LogCapture log;
        const FTUEConfiguration configuration = Read(c.value);
        // A malformed step list must not spoil the other field of the record.
        EXPECT_EQ(configuration.EventsUnlockLevel(), 9);
        for (int step = 0; step < 30; ++step) {
            const auto id = static_cast<FtueStepId>(step);
            const bool off = std::find(c.off.begin(), c.off.end(), id) != c.off.end();
            EXPECT_EQ(configuration.IsTutorialStepEnabled(id), !off) << StepName(id);
        }
        // An assertion, because the next check reads the first entry.
        ASSERT_EQ(log.errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_NE(log.errors[0].find("disabledTutorialSteps"), std::string::npos) << log.errors[0];
        }
    }
    // Unknown names stay in the list; they match no step.
    EXPECT_EQ(Read(R"("[\"ftue_no_such_step\"]")").DisabledTutorialSteps(), std::vector<std::string>{"ftue_no_such_step"});
}

TEST(FtueStepTable, EveryValueHasItsOwnNameInOrder) {
    EXPECT_EQ(StepName(FtueStepId::ftue_init_01), "ftue_init_01");
    EXPECT_EQ(StepName(FtueStepId::ftue_lvl_0008_bs_dialog_01), "ftue_lvl_0008_bs_dialog_01");
    // Pins a number in the middle of the table, so a step inserted or removed before it is
    // noticed.
    EXPECT_EQ(static_cast<int>(FtueStepId::ftue_lvl_0008_bs_dialog_01), 21);
    EXPECT_EQ(StepName(FtueStepId::ftue_lvl_0016_bs_popup_01), "ftue_lvl_0016_bs_popup_01");
    // Values run from 0 to 29; 30 is the first one past the end and gives an empty name instead of
    // reading beyond the table.
    EXPECT_EQ(StepName(static_cast<FtueStepId>(30)), "");
    std::set<std::string_view> names;
    for (int step = 0; step < 30; ++step) {
        const auto name = StepName(static_cast<FtueStepId>(step));
        // Looks the name up again and must arrive at the same value, which ties both directions of
        // the table together.
        EXPECT_EQ(qb::ui::popups::StepNamed(name), static_cast<FtueStepId>(step)) << name;
        names.insert(name);
    }
    // The set drops duplicates, so fewer than 30 entries would mean that two steps share a name.
    EXPECT_EQ(names.size(), 30u);
}

TEST(FtueStepTable, WrittenAsTextAndReadBackTheSame) {
    FTUEConfiguration configuration;
    configuration.disabledTutorialSteps = {"ftue_lvl_0001_bs_dialog_01", "ftue_agegate_01"};
    const auto json = kq::lib::serialization::JsonRecord::ToJsonValue(configuration);
    // Writing produces a text that holds the compact array, not a JSON array, although reading
    // accepts both. The names keep their order.
    EXPECT_EQ(json["disabledTutorialSteps"], R"(["ftue_lvl_0001_bs_dialog_01","ftue_agegate_01"])");
    const auto back = kq::lib::serialization::JsonRecord::FromJsonValue<FTUEConfiguration>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->disabledTutorialSteps, configuration.disabledTutorialSteps);
}

// A bare tutorial state over the fixture's services.
class LessonState : public ftue::BaseFTUEState {
public:
    using BaseFTUEState::BaseFTUEState;
    using BaseFTUEState::ForceInteractionWithButton;
    using BaseFTUEState::ShowDialog;
    using BaseFTUEState::ShowPopup;
};

// Stands in for the player's progress: a test sets level, counted from zero, before it shows a
// dialog or popup. A level of 1 gives keys with 0002.
struct FixedProgress final : kq::qb::level::IFunnelProgressProvider {
    int CurrentLevel() const override { return level; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers& active) const override { return active; }
    int level = 0;
};

class TutorialStateTest : public ::testing::Test, protected TutorialScreens {
protected:
    // The phrase lookup keeps the pointer to asked, so the vector must outlive the state. Without
    // one the keys are simply not recorded.
    std::unique_ptr<LessonState> MakeState(std::vector<std::string>* asked = nullptr) {
        ftue::BaseFTUEState::Services services;
        services.signalBus = &container.Bus();
        services.diContainer = &container;
        services.funnelProgressProvider = &progress;
        services.navigator = &navigator;
        services.getPhrase = [asked](const std::string& key) -> std::optional<std::string> {
            if (asked != nullptr) asked->push_back(key);
            // The brackets set a looked-up text apart from its bare key, so a label that showed
            // the key itself would fail the comparison.
            return "<" + key + ">";
        };
        return std::make_unique<LessonState>(services);
    }
    FixedProgress progress;
};

// Both numbers are raised by one before padding: level 4 and index 0 give 0005 and 01. Padding
// sets a least width and cuts nothing, so level 9999 gives the five digits 10000. The continue key
// has no place for numbers and comes back unchanged, whatever level is passed.
TEST_F(TutorialStateTest, TextKeysPadTheLevelToFourDigitsAndTheIndexToTwo) {
    const struct {
        const char* base;
        int level, index;
        const char* key;
    } cases[] = {
        {ftue::BaseFTUEState::LOCA_KEY_BUBBLESHOOTER_DIALOG_DESCRIPTION, 4, 0, "ftue_lvl_0005_bs_dialog_01_desc"},
        {ftue::BaseFTUEState::LOCA_KEY_BUBBLESHOOTER_POPUP_HEAD, 109, 0, "ftue_lvl_0110_bs_popup_01_head"},
        {ftue::BaseFTUEState::LOCA_KEY_BUBBLESHOOTER_POPUP_DESCRIPTION, 9999, 1, "ftue_lvl_10000_bs_popup_02_desc"},
        {ftue::BaseFTUEState::LOCA_KEY_METAGAME_DIALOG_DESCRIPTION, 0, 10, "ftue_lvl_0001_mg_dialog_11_desc"},
        {ftue::BaseFTUEState::LOCA_KEY_FTUE_DIALOG_CONTINUE, 3, 0, "ftue_dialog_continue"},
    };
    std::vector<std::string> asked;
    auto state = MakeState(&asked);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(state->GetLocalized(c.base, c.level, c.index), std::string("<") + c.key + ">");
        EXPECT_EQ(asked.back(), c.key);
    }
}

TEST_F(TutorialStateTest, EnterAndLeaveFireTheTutorialSignalsAfterTheirOwnWork) {
    auto state = MakeState();
    // Called directly and without a machine, so the signals can only come from the state itself.
    state->Enter();
    state->Leave();
    EXPECT_EQ(signals, (Log{"enter", "leave"}));
}

TEST_F(TutorialStateTest, ARootDialogShowsTheLevelsTextsAndClosesAtTheNextTouchOnceShown) {
    progress.level = 1;
    std::vector<std::string> asked;
    auto state = MakeState(&asked);
    kq::lib::input::InputManager input(container.Bus());
    // Bound before the dialog is shown, so that the container can supply it when the dialog starts
    // to listen for touches.
    container.Bind<kq::lib::input::InputManager>().FromInstance(input);
    int closed = 0;
    state->ShowDialog(0, [&closed] { ++closed; }, false, true);
    // The dialog is not there within the call itself; these frames let it load and appear.
    Frames(3);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* dialog = dialogs[0];
    EXPECT_EQ(sounds, std::vector<std::string>{"ui_ftue_dialog"});
    // Exactly two lookups, the message before the hint. A repeated lookup would fail here too.
    EXPECT_EQ(asked, (std::vector<std::string>{"ftue_lvl_0002_bs_dialog_01_desc", "ftue_dialog_continue"}));
    EXPECT_EQ(dialog->dialogPanel->messageText->Text(), "<ftue_lvl_0002_bs_dialog_01_desc>");
    EXPECT_EQ(dialog->messageKey, "ftue_lvl_0002_bs_dialog_01_desc");
    EXPECT_TRUE(dialog->dialogPanel->continueText->GetGameObject().ActiveSelf());
    EXPECT_EQ(dialog->ParentCanvasController, nullptr);
    // An assertion, since a touch sent to a dialog that is not yet listening would prove nothing.
    ASSERT_TRUE(dialog->ListensToTouches());
    // The gesture carries no fingers: the touch alone closes the dialog, wherever it lands.
    input.OnTouchUp.Invoke(kq::lib::input::InputGesture(std::vector<kq::lib::input::TouchFinger>{}));
    EXPECT_EQ(closed, 1);
    // Listening ends within the touch, while the screen itself needs further frames to go. This
    // keeps the callback from running twice in between.
    EXPECT_FALSE(dialog->ListensToTouches());
    // A second touch while it goes reaches nothing.
    input.OnTouchUp.Invoke(kq::lib::input::InputGesture(std::vector<kq::lib::input::TouchFinger>{}));
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(RootsOf<ftue::FTUEMessageCanvasController>().empty());
}

// This overload takes the parent and a callback that receives the new dialog. No input manager is
// bound, so the test closes the dialog by calling it directly.
TEST_F(TutorialStateTest, AChildDialogClosesWithoutTakingItsParentAway) {
    auto& parent = ShowRoot();
    auto state = MakeState();
    int configured = 0, closed = 0;
    state->ShowDialog(parent, 0, [&configured](ftue::FTUEMessageCanvasController&) { ++configured; }, [&closed] { ++closed; }, false,
                      false);
    Frames(3);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(dialogs[0]->ParentCanvasController, &parent);
    dialogs[0]->CloseFTUEMessage();
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_FALSE(parent.Dismissed());
    // The parent must still be the storyboard's first controller, not merely undismissed.
    EXPECT_EQ(board->InitialController(), &parent);
}

TEST_F(TutorialStateTest, APopupShowsItsContentAndGoesOnceAfterItsOutro) {
    progress.level = 109;
    std::vector<std::string> asked;
    auto state = MakeState(&asked);
    int closed = 0;
    state->ShowPopup("FTUEPopupContentGMTimeAttack", 0, [&closed] { ++closed; }, false);
    // Checked before any frame has run: the sound starts with the request, not with the popup's
    // appearance.
    EXPECT_EQ(sounds, std::vector<std::string>{"ui_ftue_popup"});
    Frames(3);
    ASSERT_EQ(popups.size(), 1u);
    auto* popup = popups[0];
    EXPECT_EQ(asked, (std::vector<std::string>{"ftue_lvl_0110_bs_popup_01_head", "ftue_lvl_0110_bs_popup_01_desc"}));
    EXPECT_EQ(popup->headline->Text(), "<ftue_lvl_0110_bs_popup_01_head>");
    EXPECT_EQ(popup->headlineKey, "ftue_lvl_0110_bs_popup_01_head");
    // The character walks in after the intro delay.
    loop.RunFrames(30);
    using Trigger = kq::qb::bubbleshooter::GrulkAnimationParameters;
    EXPECT_EQ(character.triggers, std::vector<Trigger>{Trigger::EnterFTUE});
    popup->closeButton->Click();
    // The first click removes the listener, so the second one adds no further exit trigger and
    // cannot close the popup twice.
    EXPECT_EQ(popup->closeButton->onClick.ListenerCount(), 0u);
    popup->closeButton->Click();
    EXPECT_EQ(character.triggers, (std::vector<Trigger>{Trigger::EnterFTUE, Trigger::ExitFTUE}));
    // The callback waits for the outro, so right after the click it has not run; the 30 frames
    // below cover that wait.
    EXPECT_EQ(closed, 0);
    loop.RunFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(RootsOf<ftue::FTUEPopupCanvasController>().empty());
}

TEST_F(TutorialStateTest, TheForcedButtonGetsItsGroupBackOrLosesTheAddedOne) {
    // Both passes share one fixture, so each builds its own screen and button.
    for (const bool hadGroup : {true, false}) {
        SCOPED_TRACE(hadGroup ? "with a canvas group" : "without one");
        auto& screenObject = scenes.CreateObject("Screen");
        screenObject.AddComponent<ui::Canvas>();
        auto& screen = screenObject.AddComponent<qb::ui::framework::BaseCanvasController>();
        auto& buttonObject = scenes.CreateObject("Button", screenObject.GetTransform());
        auto& button = buttonObject.AddComponent<ui::Button>();
        if (hadGroup) {
            auto& group = buttonObject.AddComponent<ui::CanvasGroup>();
            // All three flags start as the opposite of what forcing sets, so the check at the end
            // can tell a restored group from one left as it was forced.
            group.interactable = false;
            group.blocksRaycasts = false;
            group.ignoreParentGroups = false;
        }
        Log order;
        // Added before the forcing, so it comes first in the order when the button is pressed.
        button.onClick.AddListener([&order] { order.push_back("own action"); });
        auto state = MakeState();
        state->ForceInteractionWithButton(screen, button, [&order] { order.push_back("pressed"); });
        // The whole content of the screen is locked. The button still works because its own group
        // ignores the parent groups, which is why that flag is checked along with the other two.
        EXPECT_FALSE(screen.ContentCanvasGroup()->interactable);
        auto* group = buttonObject.GetComponent<ui::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->interactable && group->blocksRaycasts && group->ignoreParentGroups);
        button.Click();
        button.Click();
        // The second press runs only the button's own action, and only when its restored group
        // lets it be pressed.
        EXPECT_EQ(order, (hadGroup ? Log{"own action", "pressed"} : Log{"own action", "pressed", "own action"}));
        // The first press has to unlock the screen again, or nothing else on it could be used
        // afterwards.
        EXPECT_TRUE(screen.ContentCanvasGroup()->interactable);
        // Gives a removed group a frame to disappear before the button is asked for it again.
        Frames(1);
        group = buttonObject.GetComponent<ui::CanvasGroup>();
        if (hadGroup) {
            ASSERT_NE(group, nullptr);
            EXPECT_FALSE(group->interactable || group->blocksRaycasts || group->ignoreParentGroups);
        } else {
            EXPECT_EQ(group, nullptr);
        }
    }
}

// A module that puts its recording states after the first AnchorState, shaded.
class AnchorModule final : public ftue::BaseFTUEModule {
public:
    AnchorModule(std::vector<std::shared_ptr<fsm::ISequenceableState>> states) : BaseFTUEModule(nullptr), states_(std::move(states)) {}
    fsm::FiniteStateMachine& ModifyGameFlow(fsm::FiniteStateMachine& machine, di::Container& container) override {
        // Searches by the base class, while the machine in the tests holds a DerivedAnchorState.
        return AddShadedStatesAfter<AnchorState>(machine, container, states_);
    }
    bool IsApplicable() override { return true; }

private:
    std::vector<std::shared_ptr<fsm::ISequenceableState>> states_;
};

class ModuleInjectionTest : public ::testing::Test, protected TutorialScreens {
protected:
    // start -> anchor (derived) -> end, each passing through.
    void Build() {
        auto start = std::make_shared<StepState>("start", path);
        auto anchor = std::make_shared<DerivedAnchorState>("anchor", path);
        // Does not pass through, so the machine comes to rest here and can be examined.
        auto end = std::make_shared<StepState>("end", path, false);
        machine.AddState(start);
        machine.AddState(anchor);
        machine.AddState(end);
        start->SetFinished(fsm::Transition(start.get(), anchor.get(), fsm::Mode::PushPop));
        // Push, unlike the PushPop before it, leaves the source state on the stack. That
        // difference lets a test see whether the injected states took over the old mode.
        anchor->SetFinished(fsm::Transition(anchor.get(), end.get(), fsm::Mode::Push));
        // Plain pointers suffice, as the machine shares ownership of the states.
        this->anchor = anchor.get();
        this->end = end.get();
    }
    // Declared before the machine and so destroyed after it, because the states refer to this log.
    Log path;
    fsm::FiniteStateMachine machine;
    DerivedAnchorState* anchor = nullptr;
    StepState* end = nullptr;
};

// Each module inserts directly behind the anchor and hands the anchor's old target to its own last
// state. After both calls the chain is anchor, show, second a, second b, hide, show, first, hide,
// end.
TEST_F(ModuleInjectionTest, TheLaterModuleOnAnAnchorRunsFirstAndTheLastStateKeepsTheOldMode) {
    Build();
    AnchorModule first({std::make_shared<StepState>("first", path)});
    AnchorModule second({std::make_shared<StepState>("second a", path), std::make_shared<StepState>("second b", path)});
    first.ModifyGameFlow(machine, container);
    second.ModifyGameFlow(machine, container);
    // Two shade shows, three lesson states, two hides, and the anchor's own target.
    EXPECT_EQ(machine.States().size(), 3u + 7u);
    // Runs through to the end state within this call, without a frame, since each state on the way
    // moves on as soon as it is entered.
    machine.Start();
    EXPECT_EQ(path, (Log{"start", "anchor", "second a", "second b", "first", "end"}));
    EXPECT_EQ(machine.CurrentState(), end);
    // The old Push into the end state is kept: the last shade state stays below it.
    ASSERT_EQ(machine.Stack().size(), 2u);
    // The bottom entry is the last hide state and not the anchor, so the anchor itself no longer
    // leaves with Push.
    EXPECT_NE(dynamic_cast<ftue::BackgroundShadeHideState*>(machine.Stack()[0]), nullptr);
}

TEST_F(ModuleInjectionTest, AMachineWithoutTheAnchorIsLeftUnchanged) {
    auto only = std::make_shared<StepState>("only", path, false);
    machine.AddState(only);
    AnchorModule module({std::make_shared<StepState>("lesson", path)});
    module.ModifyGameFlow(machine, container);
    // The shade states must be absent as well, not only the lesson.
    EXPECT_EQ(machine.States().size(), 1u);
}

class ShadeStateTest : public ::testing::Test, protected TutorialScreens {
protected:
    // show -> next (which stays).
    void Build() {
        // Made by the container so that it receives its services, then shared with the machine.
        // The test keeps its own reference to read the canvas after the machine has moved on.
        show = std::shared_ptr<ftue::BackgroundShadeShowState>(container.Instantiate<ftue::BackgroundShadeShowState>());
        auto next = std::make_shared<StepState>("next", path, false);
        machine.AddState(show);
        machine.AddState(next);
        show->SetFinished(fsm::Transition(show.get(), next.get(), fsm::Mode::PushPop));
        this->next = next.get();
    }
    void Hide() {
        // A separate state outside the machine: it can reach the show state only over the bus. It
        // is gone when this method returns, so its work has to be done within Enter.
        ftue::BackgroundShadeHideState hide(container.Bus());
        hide.Enter();
    }
    Log path;
    fsm::FiniteStateMachine machine;
    std::shared_ptr<ftue::BackgroundShadeShowState> show;
    StepState* next = nullptr;
};

TEST_F(ShadeStateTest, TheShowStateMovesOnAtOnceAndTheShadeGoesWithTheNextHide) {
    Build();
    machine.Start();
    EXPECT_EQ(machine.CurrentState(), next);
    // The machine has already moved on although no shade exists yet; the state does not wait for
    // the screen to load.
    EXPECT_TRUE(RootsOf<ftue::FTUEBackgroundShadeCanvasController>().empty());
    Frames(3);
    ASSERT_EQ(RootsOf<ftue::FTUEBackgroundShadeCanvasController>().size(), 1u);
    EXPECT_NE(show->BackgroundShadeCanvas(), nullptr);
    Hide();
    Frames(2);
    EXPECT_TRUE(RootsOf<ftue::FTUEBackgroundShadeCanvasController>().empty());
    // The pointer must be cleared with the shade, or a later hide would reach for a screen that is
    // gone.
    EXPECT_EQ(show->BackgroundShadeCanvas(), nullptr);
    // Later hides find no shade.
    Hide();
    Frames(1);
    // Neither hide made the machine move or enter a state again.
    EXPECT_EQ(path, Log{"next"});
}

TEST_F(ShadeStateTest, AHideInTheFrameOfTheShowDismissesTheShadeOnceItHasLoaded) {
    Build();
    machine.Start();
    // No frame has run, so there is no canvas to dismiss yet. The show state has to remember the
    // request until loading ends, or the shade would stay on the screen for good.
    Hide();
    // Enough frames for the shade to load and then be dismissed; with fewer, an empty list could
    // just mean that it had not appeared yet.
    Frames(4);
    EXPECT_TRUE(RootsOf<ftue::FTUEBackgroundShadeCanvasController>().empty());
    EXPECT_EQ(show->BackgroundShadeCanvas(), nullptr);
}

}  // namespace
