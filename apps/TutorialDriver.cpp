/*
 * Finds the tutorial screen that is up in a level, waits until it has stayed ready, and answers it
 * with a scripted tap. Tick runs once a frame: it follows the level's state machine, picks one
 * target by priority, counts the frames that target stays the same, then taps and remembers the
 * screen so that it is not answered twice. A handler on the state machine prints the tutorial
 * states and, once per followed machine, the level's locks; it reads the level pointer that Tick
 * stored before following the machine.
 */
#include "apps/TutorialDriver.hpp"

#include <algorithm>
#include <typeinfo>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/qb/PowerChargerSystem.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/input/InputManager.hpp"
#include "level/states/StateMachineManager.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/PauseMenuView.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/hud/PowerupSelectionView.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiQuery.hpp"

namespace kq::apps {

namespace {

// Where a tap "anywhere" lands: the middle of the reference screen, away from the launcher and
// the level's buttons.
constexpr engine::Vector2 kAnywhere{540.0f, 960.0f};

const char* ShownText(bool shown) { return shown ? "shown" : "hidden"; }

// A dialog without a panel gives an empty text, so the caller can print it without a check.
std::string DialogText(const qb::ftue::FTUEMessageCanvasController& dialog) {
    return dialog.dialogPanel != nullptr ? ui::UiQuery::TextOf(dialog.dialogPanel->GetGameObject()) : "";
}

}  // namespace

// self_ is a shared cell holding this driver's address. Handlers keep only a weak reference to it,
// so they don't prolong its life.
TutorialDriver::TutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                               ::input::ScriptedTouchSource& touches, std::ostream& out)
    : scenes_(scenes), input_(input), touches_(touches), out_(out), self_(std::make_shared<TutorialDriver*>(this)) {}

// Emptying the cell also covers a handler that holds a lock on it at this moment, when the weak
// reference alone would still look alive.
TutorialDriver::~TutorialDriver() { *self_ = nullptr; }

// Tick calls this every frame, so an unchanged machine returns at once and gets no second handler.
// A new machine makes the locks print again; null only forgets the old one.
void TutorialDriver::Follow(lib::fsm::FiniteStateMachine* machine) {
    if (machine == machine_) return;
    machine_ = machine;
    locksPrinted_ = false;
    if (machine == nullptr) return;
    // Moves are seen before they happen, so a state that finishes in its own Enter is seen
    // in its place; the handler goes with the machine, and does nothing once the driver is gone.
    machine->Transitioning().Add([self = std::weak_ptr<TutorialDriver*>(self_), machine](const lib::fsm::Transition& move) {
        // Handlers stay on machines that are no longer followed, so comparing the captured machine
        // with machine_ silences those. A move without a target is skipped because its state is
        // dereferenced next.
        const auto driver = self.lock();
        if (!driver || *driver == nullptr || (*driver)->machine_ != machine || move.To() == nullptr) return;
        (*driver)->OnStateEntered(*move.To());
    });
}

void TutorialDriver::OnStateEntered(const lib::fsm::IState& state) {
    // typeid on the reference gives the state's real class, so the qualified name carries its
    // namespace; that namespace decides whether the state is printed.
    const std::string name = lib::fsm::QualifiedClassName(typeid(state));
    if (name.find("::ftue::") != std::string::npos) out_ << "tutorial: state " << lib::fsm::ShortClassName(name) << "\n";
    // The locks are set while the level's machine is built; they are printed once the level
    // begins, before a lesson can use a power-up.
    if (!locksPrinted_) PrintLocks();
}

void TutorialDriver::PrintLocks() {
    // Set before the canvas lookup, so a missing canvas is not looked for again at each later
    // state change of the same machine.
    locksPrinted_ = true;
    auto* canvas = scenes_.FindObjectOfType<qb::level_ui::BubbleshooterCanvasController>(true);
    if (canvas == nullptr) return;
    std::string powerUps;
    const qb::level_ui::PowerupSelectionView* panel = canvas->powerupSelection;
    if (panel != nullptr && !panel->Inactive()) {
        for (auto* button : panel->GetGameObject().GetComponentsInChildren<qb::level_ui::PowerUpButtonView>(true)) {
            // Only the button's own active flag counts, whatever its parents' state. A
            // switched-off button is left out, and with no button left the line says "none".
            if (!button->GetGameObject().ActiveSelf()) continue;
            powerUps += (powerUps.empty() ? "" : " ") + std::string(engine::EnumNames<lib::rack::PowerUpType>::Name(button->Type()));
        }
    }
    // The charge is locked when its rule is out of the level's resolution (its bar goes with it).
    bool charges = false;
    if (auto* systems = level_ != nullptr ? level_->TryResolve<lib::rack::systems::ResolutionSystemsManager>() : nullptr) {
        // The charger is recognised by its class, and a hit in one of the three lists is enough.
        // The generic parameter lets one lambda serve lists whose pointer types may differ.
        const auto isCharger = [](const auto* system) { return dynamic_cast<const qb::rack::systems::PowerChargerSystem*>(system) != nullptr; };
        charges = std::any_of(systems->ActiveSystems().begin(), systems->ActiveSystems().end(), isCharger) ||
                  std::any_of(systems->PassiveSystems().begin(), systems->PassiveSystems().end(), isCharger) ||
                  std::any_of(systems->CleanupPassiveSystems().begin(), systems->CleanupPassiveSystems().end(), isCharger);
    }
    // A missing menu or button prints as hidden, just like a button that is switched off.
    const bool quit = canvas->pauseMenu != nullptr && canvas->pauseMenu->quitButton != nullptr &&
                      canvas->pauseMenu->quitButton->GetGameObject().ActiveSelf();
    out_ << "tutorial: locks power-ups " << (powerUps.empty() ? "none" : powerUps) << ", charge " << (charges ? "on" : "off")
         << ", quit button " << ShownText(quit) << "\n";
}

::ui::Button* TutorialDriver::HighlightedButton(const qb::ftue::FTUEMessageCanvasController& dialog) const {
    // An active mask background is taken as the sign of a focus hole. Without it the result is
    // null, and Tick goes on to test the dialog as one closed by a tap anywhere.
    const qb::ftue::FTUEDialogPanel* panel = dialog.dialogPanel;
    if (panel == nullptr || panel->backgroundWithMask == nullptr || !panel->backgroundWithMask->GetGameObject().ActiveInHierarchy()) {
        return nullptr;
    }
    auto* canvas = scenes_.FindObjectOfType<qb::level_ui::BubbleshooterCanvasController>(false);
    const ::ui::Canvas* drawn = canvas != nullptr ? canvas->Canvas() : nullptr;
    if (drawn == nullptr) return nullptr;
    const engine::Vector2 screen = drawn->ScreenSize();
    // MaskCenter is a fraction of the screen on each axis and is scaled to compare with
    // ScreenRect: (0.5, 0.25) on a 1080 by 1920 screen gives (540, 480).
    const engine::Vector2 hole{panel->MaskCenter().x * screen.x, panel->MaskCenter().y * screen.y};
    for (::ui::Button* button : canvas->GetGameObject().GetComponentsInChildren<::ui::Button>(false)) {
        const engine::GameObject& object = button->GetGameObject();
        // Only the centre of the hole is tested, and the first match in search order wins when
        // buttons overlap there.
        if (ui::UiQuery::IsShown(object) && ui::UiQuery::IsInteractable(object) && ui::UiQuery::ScreenRect(object).Contains(hole)) {
            return button;
        }
    }
    return nullptr;
}

bool TutorialDriver::Tick(di::Container* level) {
    // Between levels there is no lesson to answer (the metagame's are not this driver's).
    if (level == nullptr) {
        // The pointers into the old level are dropped, and the next level's first screen starts
        // its wait from zero.
        level_ = nullptr;
        Follow(nullptr);
        waitingOn_ = nullptr;
        readyFrames_ = 0;
        return false;
    }
    // Stored before the machine is followed, because its handler reaches PrintLocks, which
    // resolves the systems from level_.
    level_ = level;
    auto* machines = level->TryResolve<qb::bubbleshooter::StateMachineManager>();
    Follow(machines != nullptr ? machines->StateMachine() : nullptr);

    auto* dialog = scenes_.FindObjectOfType<qb::ftue::FTUEMessageCanvasController>(false);
    auto* popup = scenes_.FindObjectOfType<qb::ftue::FTUEPopupCanvasController>(false);
    // A screen answered before is gone once neither screen found is it (a later screen may take
    // its place in memory).
    if (answered_ != dialog && answered_ != popup) answered_ = nullptr;
    // ready is the screen to answer and kind its printed name. The branches go by priority,
    // button, dialog, popup, and pass over the screen answered last; if none fits, ready stays
    // null.
    const void* ready = nullptr;
    const char* kind = "";
    ::ui::Button* highlighted = nullptr;
    // A dialog with a button in its focus hole waits for that button; a tap elsewhere does nothing.
    if (dialog != nullptr && dialog != answered_ && (highlighted = HighlightedButton(*dialog)) != nullptr) {
        ready = dialog;
        kind = "button";
    } else if (dialog != nullptr && dialog != answered_ && dialog->ListensToTouches()) {
        ready = dialog;
        kind = "dialog";
    } else if (popup != nullptr && popup != answered_ && popup->closeButton != nullptr &&
               ui::UiQuery::IsShown(popup->closeButton->GetGameObject()) &&
               ui::UiQuery::IsInteractable(popup->closeButton->GetGameObject())) {
        ready = popup;
        kind = "popup";
    }
    // A dialog whose hole reaches its button only now is a new screen to wait on.
    const void* waitFor = highlighted != nullptr ? static_cast<const void*>(highlighted) : ready;
    // A change of target, or none at all, restarts the count, so readiness must be unbroken. The
    // frame that first shows a target only prints it: seen on frame 0, it counts 1 on frame 1 and
    // is answered on frame 90.
    if (waitFor == nullptr || waitFor != waitingOn_) {
        waitingOn_ = waitFor;
        readyFrames_ = 0;
        if (ready != nullptr) {
            out_ << "tutorial: " << kind << " shown, input requests ui " << input_.UiDisableRequests() << ", gestures "
                 << input_.GesturesDisableRequests() << std::endl;
        }
        return false;
    }
    if (++readyFrames_ < kFramesBeforeAnswer) return false;
    readyFrames_ = 0;
    waitingOn_ = nullptr;
    // The screen is remembered, not its button, because the choice above compares screens.
    answered_ = ready;
    if (highlighted != nullptr) {
        ++buttons_;
        const std::string path = ui::UiQuery::PathOf(highlighted->GetGameObject());
        // The type is looked up from the button through its parents; a button outside a power-up
        // view prints "?".
        const auto* powerUp = highlighted->GetGameObject().GetComponentInParent<qb::level_ui::PowerUpButtonView>(true);
        out_ << "tutorial: button "
             << (powerUp != nullptr ? std::string(engine::EnumNames<lib::rack::PowerUpType>::Name(powerUp->Type())) : "?")
             << " key " << dialog->messageKey << " \"" << DialogText(*dialog) << "\" pressed at " << path << "\n";
        touches_.Tap(touches_.NextFrame(), path);
    } else if (ready == dialog) {
        ++dialogs_;
        out_ << "tutorial: dialog key " << dialog->messageKey << " \"" << DialogText(*dialog) << "\" closed with a tap\n";
        // Press and release go to separate frames: with NextFrame at 100 in both calls, down is at
        // 100 and up at 101.
        touches_.Down(touches_.NextFrame(), kAnywhere);
        touches_.Up(touches_.NextFrame() + 1, kAnywhere);
    } else {
        // Only a popup can be left here, and its close button was checked for null when it was
        // chosen.
        ++popups_;
        const std::string path = ui::UiQuery::PathOf(popup->closeButton->GetGameObject());
        const std::string text = popup->headline != nullptr ? popup->headline->Text() : "";
        out_ << "tutorial: popup key " << popup->headlineKey << " \"" << text << "\" closed by " << path << "\n";
        touches_.Tap(touches_.NextFrame(), path);
    }
    // The answer lines end without a flush, so they are pushed out here for a run that is watched
    // live or stops early.
    out_.flush();
    return true;
}

}  // namespace kq::apps
