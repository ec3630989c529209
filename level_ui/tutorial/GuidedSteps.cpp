/*
 * Guides the player through claiming a character and starting a level, as states spliced into the
 * village's state machine. Two modules check whether their steps apply and inject them after the
 * same anchor state. Each step requests input, loads a dialog, circles one button and finishes
 * once that button has been pressed, or straight away when something it needs is missing.
 * GuidedStepState holds the shared parts: the loaded dialog, the main screen reference and the
 * delayed calls. Screens are held by reference objects and looked up again in each callback,
 * because they can disappear while a step waits.
 */
#include "level_ui/tutorial/GuidedSteps.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/VillageTutorial.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IGrulkCollectionPanel.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/PregameCanvasController.hpp"
#include "ui/sequences/SequenceViews.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace kq::qb::ftue {

namespace metagame = ::qb::ui::metagame;
namespace seq = ::qb::ui::sequences;
using lib::signals::ChangeInputStateSignal;
using Alignment = FTUEDialogPanel::Alignment;

namespace {

constexpr int kGuidedLevel = 4;
// The level of the first chapter's first level.
constexpr int kFirstChapterLevel = 1;

storyboard::CanvasController* CollectionPanelOf(metagame::MetagameCanvasController& main) {
    return main.PanelController().GetPanelController(metagame::IGrulkCollectionPanel::TypeId);
}

}  // namespace

// Does nothing when the controller is null or is not a collection panel, so callers can pass a
// reference that has expired.
void SetCollectionScrolling(storyboard::CanvasController* grulkCollectionCanvasController, bool enabled) {
    if (auto* panel = dynamic_cast<metagame::IGrulkCollectionPanel*>(grulkCollectionCanvasController)) panel->SetScrollingEnabled(enabled);
}

bool PlayLevelModuleCanvasFSM::IsApplicable() {
    return Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0005_mg_dialog_05_part1) &&
           playerProgressService_.CurrentLevel() == kGuidedLevel;
}

// The screens and the anchor are all found before any state is made, so a failed lookup leaves the
// machine unchanged.
lib::fsm::FiniteStateMachine& PlayLevelModuleCanvasFSM::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                                       di::Container& diContainer,
                                                                       storyboard::CanvasController& canvasController) {
    const auto canvases = VillageUnderMainScreen(canvasController);
    if (!canvases) return stateMachine;
    auto* anchor = FirstStateOf<seq::LevelButtonGlitterFeverState>(stateMachine);
    if (anchor == nullptr) return stateMachine;
    auto gotoPregame = MakeShared<MetaIntroGotoPregameState>(diContainer);
    gotoPregame->Setup(*canvases->main, *canvases->village, CollectionPanelOf(*canvases->main));
    auto pressPlay = MakeShared<MetaIntroPressPlayButtonState>(diContainer);
    pressPlay->Setup(*canvases->main);
    // The anchor now leads to gotoPregame, then pressPlay, then its former target. The order
    // matters, because pressPlay expects the pregame screen that the first step's button opens.
    InjectAfter(stateMachine, *anchor, {gotoPregame, pressPlay});
    return stateMachine;
}

bool ClaimGrulkModuleCanvasFSM::IsApplicable() {
    if (!Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0005_mg_dialog_03)) return false;
    if (playerProgressService_.CurrentLevel() != kGuidedLevel) return false;
    // The character comes from the chapter that holds level 1, although the step itself runs at
    // level 4. Without that chapter the module does not apply.
    const auto* chapter = chaptersService_.GetChapterProgressionConfiguration(kFirstChapterLevel);
    return chapter != nullptr && !grulksCollectionService_.IsGrulkClaimed(chapter->Grulk);
}

lib::fsm::FiniteStateMachine& ClaimGrulkModuleCanvasFSM::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                                        di::Container& diContainer,
                                                                        storyboard::CanvasController& canvasController) {
    const auto canvases = VillageUnderMainScreen(canvasController);
    if (!canvases) return stateMachine;
    auto* anchor = FirstStateOf<seq::LevelButtonGlitterFeverState>(stateMachine);
    if (anchor == nullptr) return stateMachine;
    auto gotoCollection = MakeShared<MetaIntroGotoGrulkCollectionState>(diContainer);
    gotoCollection->Setup(*canvases->main);
    auto claim = MakeShared<MetaIntroGrulkClaimState>(diContainer);
    claim->Setup(*canvases->main, CollectionPanelOf(*canvases->main));
    // Injected after the play steps' module has used the same anchor, so these come first.
    InjectAfter(stateMachine, *anchor, {gotoCollection, claim});
    return stateMachine;
}

// The dialog arrives through a callback, so work that needs it belongs in onLoaded. The state may
// have ended by then, which is why the token is captured by value and tested before any member is
// touched.
void GuidedStepState::ShowStepDialog(storyboard::CanvasController& parent, int dialogIndex, Alignment alignment,
                                     std::function<void(FTUEMessageCanvasController&)> onLoaded) {
    const auto token = LifetimeTokenOf();
    ShowDialog(
        parent, dialogIndex,
        [this, token, alignment, onLoaded = std::move(onLoaded)](FTUEMessageCanvasController& dialog) {
            if (!token.Alive()) return;
            // Stored before onLoaded runs, since Highlight reads the dialog from this member.
            messageCanvasController_ = engine::ObjectRef<FTUEMessageCanvasController>(&dialog);
            dialog.SetAlignment(alignment);
            if (onLoaded) onLoaded(dialog);
        },
        {}, true, false);
}

// Shows the dialog over the main screen and passes that screen to onLoaded. If the screen is
// already gone the step finishes at once, so the machine does not wait for a dialog that cannot be
// shown.
void GuidedStepState::ShowOnMainScreen(int dialogIndex, Alignment alignment,
                                       std::function<void(metagame::MetagameCanvasController&)> onLoaded) {
    auto* main = metagameCanvasController_.Get();
    if (main == nullptr) {
        engine::Log::Warning("Tutorial: the main screen is gone; the step is skipped");
        FollowFinished();
        return;
    }
    ShowStepDialog(*main, dialogIndex, alignment, [this, onLoaded = std::move(onLoaded)](FTUEMessageCanvasController&) {
        // Looked up a second time, because the screen may have gone while the dialog was loading.
        if (auto* screen = metagameCanvasController_.Get(); screen != nullptr && onLoaded) onLoaded(*screen);
    });
}

// Needs a loaded dialog and a button with a RectTransform. Otherwise it returns false before
// touching the mask or the interaction, and onPressed will not run, so the caller has to move the
// step on itself.
bool GuidedStepState::Highlight(::qb::ui::framework::BaseCanvasController& screen, ::ui::Button* button, int maskRadius,
                                std::function<void()> onPressed) {
    auto* dialog = messageCanvasController_.Get();
    auto* rect = button != nullptr ? button->GetGameObject().GetComponent<::ui::RectTransform>() : nullptr;
    if (dialog == nullptr || rect == nullptr) {
        engine::Log::Warning("Tutorial: the button to circle is missing");
        return false;
    }
    dialog->SetupBackgroundMask(screen, *rect, maskRadius, true, ArrowAngle, ArrowOffset);
    ForceInteractionWithButton(screen, *button, Guard(std::move(onPressed)));
    return true;
}

// Clearing the reference makes a second call do nothing, and makes a later Highlight fail instead
// of using a closing dialog.
void GuidedStepState::CloseDialog() {
    if (auto* dialog = messageCanvasController_.Get()) dialog->CloseFTUEMessage();
    messageCanvasController_ = {};
}

// An empty optional carries no request for that kind of input: (false, nullopt) asks for UI input
// off and says nothing about gestures.
void GuidedStepState::RequestInput(std::optional<bool> ui, std::optional<bool> gestures) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(ChangeInputStateSignal(ui, gestures));
}

// Linked to the state's token, so a pending call does not outlive the state it captured.
void GuidedStepState::After(float seconds, std::function<void()> call) {
    tween::DelayedCall(seconds, Guard(std::move(call))).SetLink(LifetimeTokenOf());
}

// Gestures are off while the dialog waits for the press. The press requests the input for the next
// step, closes the dialog and finishes after DelayAfterPress.
void MetaIntroGotoGrulkCollectionState::Enter() {
    GuidedStepState::Enter();
    RequestInput(true, false);
    ShowOnMainScreen(DialogIndex, Alignment::Center, [this](metagame::MetagameCanvasController& screen) {
        const bool shown = Highlight(screen, screen.GetBottomHudButton(metagame::PanelIndex::GrulkCollection), MaskRadius, [this] {
            // The button's own action focuses the collection panel.
            RequestInput(false, true);
            CloseDialog();
            After(DelayAfterPress, [this] { FollowFinished(); });
        });
        // Makes the same requests as a press, so input ends up the same on both paths, but
        // finishes without the delay because no panel is moving.
        if (!shown) {
            RequestInput(false, true);
            CloseDialog();
            FollowFinished();
        }
    });
}

// The listener sits on the main screen and captures this, so it has to be removed if the state is
// destroyed while still waiting.
MetaIntroGrulkClaimState::~MetaIntroGrulkClaimState() { StopWaiting(); }

void MetaIntroGrulkClaimState::Setup(metagame::MetagameCanvasController& metagameCanvasController,
                                     storyboard::CanvasController* grulkCollectionCanvasController) {
    SetMainScreen(metagameCanvasController);
    grulkCollectionCanvasController_ = engine::ObjectRef<storyboard::CanvasController>(grulkCollectionCanvasController);
}

// Locks the collection's scrolling and circles the claim button of the view last scrolled to.
// Unlike the other steps it does not finish on the press or after a delay, but on the main
// screen's next OnDidAppear.
void MetaIntroGrulkClaimState::Enter() {
    GuidedStepState::Enter();
    RequestInput(true, false);
    SetCollectionScrolling(grulkCollectionCanvasController_.Get(), false);
    ShowOnMainScreen(DialogIndex, Alignment::Bottom, [this](metagame::MetagameCanvasController& screen) {
        // The panel and its view are looked up once the dialog is there, not on entry. If either
        // is missing, Highlight receives a null button and the step ends through its failure path.
        auto* panel = dynamic_cast<metagame::IGrulkCollectionPanel*>(grulkCollectionCanvasController_.Get());
        auto* view = panel != nullptr ? panel->LastScrolledGrulkView() : nullptr;
        const bool shown = Highlight(screen, view != nullptr ? view->ClaimButton() : nullptr, MaskRadius, [this] {
            // The button's own action claims the character and opens the claim screen; the step
            // ends when the main screen is back on top.
            CloseDialog();
            auto* again = metagameCanvasController_.Get();
            if (again == nullptr) return;
            appearListener_ = again->OnDidAppear.AddListener([this](::qb::ui::framework::BaseCanvasController&) {
                // Removed before finishing, so that one appearance of the main screen ends the
                // step and a later one cannot finish it again.
                StopWaiting();
                FollowFinished();
            });
        });
        if (!shown) {
            CloseDialog();
            FollowFinished();
        }
    });
}

// Can be called repeatedly: the listener, Leave and the destructor all use it, and after the first
// call the empty id makes it return early. The id is dropped even if the main screen no longer
// exists.
void MetaIntroGrulkClaimState::StopWaiting() {
    if (!appearListener_) return;
    if (auto* main = metagameCanvasController_.Get()) main->OnDidAppear.RemoveListener(*appearListener_);
    appearListener_.reset();
}

// Undoes what Enter changed. Waiting stops first, so a main screen that appears after the step was
// left cannot finish it.
void MetaIntroGrulkClaimState::Leave() {
    StopWaiting();
    GuidedStepState::Leave();
    RequestInput(false, true);
    SetCollectionScrolling(grulkCollectionCanvasController_.Get(), true);
}

void MetaIntroGotoPregameState::Setup(metagame::MetagameCanvasController& metagameCanvasController,
                                      metagame::PanelMenuCanvasController& villageCanvasController,
                                      storyboard::CanvasController* grulkCollectionCanvasController) {
    SetMainScreen(metagameCanvasController);
    villageCanvasController_ = engine::ObjectRef<metagame::PanelMenuCanvasController>(&villageCanvasController);
    grulkCollectionCanvasController_ = engine::ObjectRef<storyboard::CanvasController>(grulkCollectionCanvasController);
}

// Leads to the play button in one or two presses. From another panel the Village button is circled
// first, and the play button follows after DelayAfterNavigation. If the Village panel already has
// focus, the first press is skipped.
void MetaIntroGotoPregameState::Enter() {
    GuidedStepState::Enter();
    SetCollectionScrolling(grulkCollectionCanvasController_.Get(), false);
    RequestInput(true, false);
    ShowOnMainScreen(DialogIndex, Alignment::Top, [this](metagame::MetagameCanvasController& screen) {
        if (screen.PanelController().FocusedCanvasController() == villageCanvasController_.Get()) {
            HighlightPlayButton();
            return;
        }
        const bool shown =
            Highlight(screen, screen.GetBottomHudButton(metagame::PanelIndex::Village), NavigationMaskRadius, [this] {
                // The button's own action moves the strip to the Village panel.
                RequestInput(false, std::nullopt);
                // UI input stays off while the strip moves and is requested again just before the
                // play button is circled. Gestures keep their earlier setting throughout, hence
                // the empty second argument.
                After(DelayAfterNavigation, [this] {
                    RequestInput(true, std::nullopt);
                    HighlightPlayButton();
                });
            });
        // A missing navigation button does not end the step. The play button is tried directly,
        // and only its absence leads to the failure path.
        if (!shown) HighlightPlayButton();
    });
}

void MetaIntroGotoPregameState::HighlightPlayButton() {
    auto* screen = metagameCanvasController_.Get();
    auto* village = villageCanvasController_.Get();
    auto* view = village != nullptr ? village->GetGameObject().GetComponentInChildren<seq::IPlayButtonView>(true) : nullptr;
    if (screen == nullptr) return;
    // Works on the dialog that is already open: after a navigation press the same dialog gets a
    // new mask with PlayMaskRadius, which is why that press did not close it.
    const bool shown = Highlight(*screen, view != nullptr ? view->GetButton() : nullptr, PlayMaskRadius, [this] {
        // The button's own action opens the pregame screen.
        RequestInput(false, false);
        // Closed at once, while finishing waits for DelayAfterPlay to give the pregame screen time
        // to open. The next step looks for that screen as soon as it is entered.
        CloseDialog();
        After(DelayAfterPlay, [this] { FollowFinished(); });
    });
    if (!shown) {
        CloseDialog();
        FollowFinished();
    }
}

// Gives back the scrolling and input that Enter and the presses took away, whichever path ended
// the step.
void MetaIntroGotoPregameState::Leave() {
    GuidedStepState::Leave();
    SetCollectionScrolling(grulkCollectionCanvasController_.Get(), true);
    RequestInput(false, true);
}

// Unlike the other steps this one hangs its dialog on the pregame screen and not on the main
// screen, so it first checks that the main screen is presenting one.
void MetaIntroPressPlayButtonState::Enter() {
    GuidedStepState::Enter();
    RequestInput(true, false);
    auto* main = metagameCanvasController_.Get();
    auto* pregame = main != nullptr ? dynamic_cast<metagame::PregameCanvasController*>(main->PresentedController()) : nullptr;
    if (pregame == nullptr) {
        // Another screen came instead (the out-of-lives popup): the player is not held.
        engine::Log::Warning("Tutorial: the pregame screen is not on top; the play step is skipped");
        // The requests the step makes once its dialog is there and once its button is pressed,
        // so that input ends as after a played step.
        RequestInput(true, true);
        RequestInput(true, true);
        FollowFinished();
        return;
    }
    ShowStepDialog(*pregame, DialogIndex, Alignment::Top, [this, pregameRef = engine::ObjectRef<metagame::PregameCanvasController>(pregame)](
                                                              FTUEMessageCanvasController&) {
        // The pregame screen can be closed while the dialog loads, so the captured reference is
        // resolved again here.
        auto* screen = pregameRef.Get();
        if (screen == nullptr) return;
        const bool shown = Highlight(*screen, screen->PlayButton(), MaskRadius, [this] {
            // The button's own action consumes a life and loads the level.
            RequestInput(true, true);
            CloseDialog();
            FollowFinished();
        });
        // Gestures, off since Enter, are requested as soon as the button has been dealt with,
        // whether or not it could be circled.
        RequestInput(true, true);
        if (!shown) {
            CloseDialog();
            FollowFinished();
        }
    });
}

// Leaves input as the other steps do, with UI requested off and gestures on, even though the press
// had requested both on.
void MetaIntroPressPlayButtonState::Leave() {
    GuidedStepState::Leave();
    RequestInput(false, true);
}

}  // namespace kq::qb::ftue
