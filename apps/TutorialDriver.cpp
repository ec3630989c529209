#include "apps/TutorialDriver.hpp"

#include "foundation/scenes/SceneService.hpp"
#include "level/input/InputManager.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiQuery.hpp"

namespace kq::apps {

namespace {

// Where a tap "anywhere" lands: the middle of the reference screen, away from the launcher and
// the level's buttons.
constexpr engine::Vector2 kAnywhere{540.0f, 960.0f};

}  // namespace

TutorialDriver::TutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                               ::input::ScriptedTouchSource& touches, std::ostream& out)
    : scenes_(scenes), input_(input), touches_(touches), out_(out) {}

bool TutorialDriver::Tick() {
    auto* dialog = scenes_.FindObjectOfType<qb::ftue::FTUEMessageCanvasController>(false);
    auto* popup = scenes_.FindObjectOfType<qb::ftue::FTUEPopupCanvasController>(false);
    // A screen answered before is gone once neither screen found is it (a later screen may take
    // its place in memory).
    if (answered_ != dialog && answered_ != popup) answered_ = nullptr;
    const void* ready = nullptr;
    if (dialog != nullptr && dialog->ListensToTouches() && dialog != answered_) {
        ready = dialog;
    } else if (popup != nullptr && popup != answered_ && popup->closeButton != nullptr &&
               ui::UiQuery::IsShown(popup->closeButton->GetGameObject()) &&
               ui::UiQuery::IsInteractable(popup->closeButton->GetGameObject())) {
        ready = popup;
    }
    if (ready == nullptr || ready != waitingOn_) {
        waitingOn_ = ready;
        readyFrames_ = 0;
        if (ready != nullptr) {
            out_ << "tutorial: " << (ready == dialog ? "dialog" : "popup") << " shown, input requests ui "
                 << input_.UiDisableRequests() << ", gestures " << input_.GesturesDisableRequests() << std::endl;
        }
        return false;
    }
    if (++readyFrames_ < kFramesBeforeAnswer) return false;
    readyFrames_ = 0;
    waitingOn_ = nullptr;
    answered_ = ready;
    if (ready == dialog) {
        ++dialogs_;
        const std::string text = dialog->dialogPanel != nullptr ? ui::UiQuery::TextOf(dialog->dialogPanel->GetGameObject()) : "";
        out_ << "tutorial: dialog \"" << text << "\" closed with a tap\n";
        touches_.Down(touches_.NextFrame(), kAnywhere);
        touches_.Up(touches_.NextFrame() + 1, kAnywhere);
    } else {
        ++popups_;
        const std::string path = ui::UiQuery::PathOf(popup->closeButton->GetGameObject());
        const std::string text = popup->headline != nullptr ? popup->headline->Text() : "";
        out_ << "tutorial: popup \"" << text << "\" closed by " << path << "\n";
        touches_.Tap(touches_.NextFrame(), path);
    }
    out_.flush();
    return true;
}

}  // namespace kq::apps
