#pragma once
// Answers the level tutorial's lessons through the touch layer, as a player does: a dialog that
// listens for touches is closed by a tap anywhere, a lesson popup by its close button, and a
// dialog that only lets one button through (its focus hole is over it) by tapping that button,
// each tapped by its node path. Each answer waits until what it answers has been ready for a
// moment (a player reads it first).
//
// What it sees is printed, so a run can be checked line by line:
//   "tutorial: state BackgroundShadeShowState"           each tutorial state the level enters;
//   "tutorial: locks power-ups ColorBomb, charge off, quit button hidden"
//                                                        the level's locks, at its first state change;
//   "tutorial: dialog shown, input requests ui 0, gestures 0" (also "popup", "button") when a
//                                                        screen is ready, with the input requests held;
//   "tutorial: dialog key K "…" closed with a tap", "tutorial: popup key K "…" closed by PATH",
//   "tutorial: button ColorBomb key K "…" pressed at PATH" when it is answered (K the text key asked).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace input {
class ScriptedTouchSource;
}
namespace di {
class Container;
}
namespace kq::lib::fsm {
class FiniteStateMachine;
class IState;
}  // namespace kq::lib::fsm
namespace kq::lib::input {
class InputManager;
}
namespace kq::lib::scenes {
class SceneService;
}
namespace ui {
class Button;
}
namespace kq::qb::ftue {
class FTUEMessageCanvasController;
}

namespace kq::apps {

class TutorialDriver {
public:
    // Frames a lesson screen stays ready before it is answered.
    static constexpr int kFramesBeforeAnswer = 90;

    TutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                   ::input::ScriptedTouchSource& touches, std::ostream& out);
    ~TutorialDriver();
    TutorialDriver(const TutorialDriver&) = delete;
    TutorialDriver& operator=(const TutorialDriver&) = delete;

    // Looks at the lesson screens of the level (its context) once a frame; between levels (null)
    // it only forgets the level. True when it tapped this frame.
    bool Tick(di::Container* level);

    int Dialogs() const { return dialogs_; }
    int Popups() const { return popups_; }
    int Buttons() const { return buttons_; }

private:
    // The level's state machine, followed from its first frame on.
    void Follow(lib::fsm::FiniteStateMachine* machine);
    void OnStateEntered(const lib::fsm::IState& state);
    void PrintLocks();
    // The shown, interactable button of the level screen under the dialog's focus hole, or null.
    ::ui::Button* HighlightedButton(const qb::ftue::FTUEMessageCanvasController& dialog) const;

    const lib::scenes::SceneService& scenes_;
    const lib::input::InputManager& input_;
    ::input::ScriptedTouchSource& touches_;
    std::ostream& out_;
    // Lets a state machine that outlives the driver call nothing.
    std::shared_ptr<TutorialDriver*> self_;
    di::Container* level_ = nullptr;
    lib::fsm::FiniteStateMachine* machine_ = nullptr;
    bool locksPrinted_ = false;
    // The screen being waited on (its address, only compared) and the frames it has been ready.
    const void* waitingOn_ = nullptr;
    int readyFrames_ = 0;
    // The last screen answered: it is not answered again while it goes.
    const void* answered_ = nullptr;
    int dialogs_ = 0;
    int popups_ = 0;
    int buttons_ = 0;
};

}  // namespace kq::apps
