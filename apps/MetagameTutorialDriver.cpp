#include "apps/MetagameTutorialDriver.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/standins/StandInScreens.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/input/InputManager.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiQuery.hpp"

namespace kq::apps {

namespace {

// Where a tap "anywhere" lands: the middle of the reference screen, which takes no touches while
// a tutorial dialog is up.
constexpr engine::Vector2 kAnywhere{540.0f, 960.0f};

// The button a guided step lets be pressed: while its screen takes no touches, the step gives that
// one button a group of its own that ignores the groups above it. Null when no step waits on one.
::ui::Button* CircledButton() {
    for (::ui::Canvas* canvas : ::ui::Canvas::TopFirst()) {
        for (::ui::Button* button : canvas->GetGameObject().GetComponentsInChildren<::ui::Button>()) {
            const auto* group = button->GetGameObject().GetComponent<::ui::CanvasGroup>();
            if (group == nullptr || !group->Enabled() || !group->ignoreParentGroups) continue;
            if (!::ui::UiQuery::IsShown(button->GetGameObject()) || !::ui::UiQuery::IsInteractable(button->GetGameObject())) continue;
            return button;
        }
    }
    return nullptr;
}

// Whether a touch at the middle of the button would press it: it takes touches, and what a touch
// there lands on first is the button or a part of it (not a screen over it).
bool Pressable(const ::ui::Button& button) {
    const engine::GameObject& object = button.GetGameObject();
    if (!::ui::UiQuery::IsShown(object) || !::ui::UiQuery::IsInteractable(object)) return false;
    const std::optional<::ui::UiHit> hit = ::ui::EventSystem::Raycast(::ui::UiQuery::ScreenRect(object).Center());
    if (!hit || hit->graphic == nullptr) return false;
    for (const engine::GameObject* o = &hit->graphic->GetGameObject(); o != nullptr; o = o->ParentObject()) {
        if (o == &object) return true;
    }
    return false;
}

// The buttons a player could press now, other than the one.
std::vector<std::string> OtherPressableButtons(const ::ui::Button& one) {
    std::vector<std::string> others;
    for (::ui::Canvas* canvas : ::ui::Canvas::TopFirst()) {
        for (::ui::Button* button : canvas->GetGameObject().GetComponentsInChildren<::ui::Button>()) {
            if (button != &one && Pressable(*button)) others.push_back(::ui::UiQuery::PathOf(button->GetGameObject()));
        }
    }
    return others;
}

// The close button of a screen a guided step opened on the way (the claim screen after the claim
// button), once it takes touches; null otherwise.
::ui::Button* CloseButtonOfOpenedScreen(const lib::scenes::SceneService& scenes) {
    auto* screen = scenes.FindObjectOfType<standins::StandInScreen>(false);
    if (screen == nullptr) return nullptr;
    for (::ui::Button* button : screen->GetGameObject().GetComponentsInChildren<::ui::Button>()) {
        if (button->GetGameObject().Name() != "Close") continue;
        if (::ui::UiQuery::IsShown(button->GetGameObject()) && ::ui::UiQuery::IsInteractable(button->GetGameObject())) return button;
    }
    return nullptr;
}

std::string AddressText(const void* address) {
    return "dialog@" + std::to_string(reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace

MetagameTutorialDriver::MetagameTutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                                               ::input::ScriptedTouchSource& touches, std::ostream& out)
    : scenes_(scenes), input_(input), touches_(touches), out_(out) {}

bool MetagameTutorialDriver::Tick() {
    auto* dialog = scenes_.FindObjectOfType<qb::ftue::FTUEMessageCanvasController>(false);
    ::ui::Button* button = nullptr;
    const char* kind = "dialog";
    std::string ready;
    // A circled button goes first: a step's dialog may listen to touches and still wait for its
    // button.
    if ((button = CircledButton()) != nullptr) {
        kind = "circled";
        ready = ::ui::UiQuery::PathOf(button->GetGameObject());
    } else if (dialog != nullptr && dialog->ListensToTouches()) {
        ready = AddressText(dialog);
    }
    framesSinceSeen_ = dialog != nullptr || !ready.empty() ? 0 : framesSinceSeen_ + 1;
    // While the tutorial is going, a screen its step opened (the claim screen) is closed as a
    // player closes it, by its close button.
    if (ready.empty() && Busy() && (button = CloseButtonOfOpenedScreen(scenes_)) != nullptr) {
        kind = "screen closed by";
        ready = ::ui::UiQuery::PathOf(button->GetGameObject());
    }
    // What was answered is gone once it is no longer what is ready (a later dialog may take its
    // place in memory, a later step may circle the same button again after a new dialog).
    if (ready != answered_) answered_.clear();
    if (ready == answered_) ready.clear();
    if (ready.empty() || ready != waitingOn_) {
        waitingOn_ = ready;
        readyFrames_ = 0;
        if (!ready.empty()) {
            out_ << "metagame tutorial: " << kind << (button != nullptr ? " " + ready : std::string())
                 << " shown, input requests ui " << input_.UiDisableRequests() << ", gestures "
                 << input_.GesturesDisableRequests();
            // What else a player could press meanwhile (a guided step lets only its button go).
            if (button != nullptr && std::string(kind) == "circled") {
                const std::vector<std::string> others = OtherPressableButtons(*button);
                out_ << ", other buttons taking touches " << others.size();
                for (const std::string& other : others) out_ << " " << other;
            }
            out_ << std::endl;
        }
        return false;
    }
    if (++readyFrames_ < kFramesBeforeAnswer) return false;
    readyFrames_ = 0;
    waitingOn_.clear();
    answered_ = ready;
    if (button == nullptr) {
        ++dialogs_;
        const std::string text = dialog->dialogPanel != nullptr ? ::ui::UiQuery::TextOf(dialog->dialogPanel->GetGameObject()) : "";
        out_ << "metagame tutorial: dialog \"" << text << "\" closed with a tap" << std::endl;
        touches_.Down(touches_.NextFrame(), kAnywhere);
        touches_.Up(touches_.NextFrame() + 1, kAnywhere);
    } else {
        ++presses_;
        out_ << "metagame tutorial: pressed " << ready << std::endl;
        // Pressed where it is shown: a path may name a panel's namesake first (the strip's panels
        // share names).
        const engine::Vector2 centre = ::ui::UiQuery::ScreenRect(button->GetGameObject()).Center();
        touches_.Down(touches_.NextFrame(), centre);
        touches_.Up(touches_.NextFrame() + 1, centre);
    }
    return true;
}

}  // namespace kq::apps
