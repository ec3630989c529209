#pragma once
// Answers the level tutorial's lessons through the touch layer, as a player does: a dialog that
// listens for touches is closed by a tap anywhere, a lesson popup by its close button, tapped by
// its node path. Each answer waits until what it answers has been ready for a moment (a player
// reads it first); each screen is printed when it is ready, with the input requests held then
// ("tutorial: dialog shown, input requests ui 0, gestures 0"), and when it is answered
// ("tutorial: dialog "…" closed with a tap", "tutorial: popup "…" closed by PATH").
#include <ostream>
#include <string>

namespace input {
class ScriptedTouchSource;
}
namespace kq::lib::input {
class InputManager;
}
namespace kq::lib::scenes {
class SceneService;
}

namespace kq::apps {

class TutorialDriver {
public:
    // Frames a lesson screen stays ready before it is answered.
    static constexpr int kFramesBeforeAnswer = 90;

    TutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                   ::input::ScriptedTouchSource& touches, std::ostream& out);

    // Looks at the lesson screens once a frame; true when it tapped this frame.
    bool Tick();

    int Dialogs() const { return dialogs_; }
    int Popups() const { return popups_; }

private:
    const lib::scenes::SceneService& scenes_;
    const lib::input::InputManager& input_;
    ::input::ScriptedTouchSource& touches_;
    std::ostream& out_;
    // The screen being waited on (its address, only compared) and the frames it has been ready.
    const void* waitingOn_ = nullptr;
    int readyFrames_ = 0;
    // The last screen answered: it is not answered again while it goes.
    const void* answered_ = nullptr;
    int dialogs_ = 0;
    int popups_ = 0;
};

}  // namespace kq::apps
