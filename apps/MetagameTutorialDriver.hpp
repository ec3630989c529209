#pragma once
// Answers the metagame tutorial on the main screen through the touch layer, as a player does: a
// dialog that listens for touches (the welcome and full-unlock dialogs) is closed by a tap
// anywhere; a guided step's circled button (the one button a step lets be pressed while its screen
// takes no touches) is tapped by its node path. Each answer waits until what it answers has been
// ready for a moment, and each is printed ("metagame tutorial: dialog "…" closed with a tap",
// "metagame tutorial: pressed PATH"), with the input requests held when it shows. A screen a step
// opens on the way (the claim screen) is closed by its close button.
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

class MetagameTutorialDriver {
public:
    // Frames a dialog or a circled button stays ready before it is answered.
    static constexpr int kFramesBeforeAnswer = 60;
    // Frames after the last tutorial screen during which the tutorial counts as still going: the
    // next step of a sequence comes a moment after the last one went.
    static constexpr int kQuietFrames = 240;

    MetagameTutorialDriver(const lib::scenes::SceneService& scenes, const lib::input::InputManager& input,
                           ::input::ScriptedTouchSource& touches, std::ostream& out);

    // Looks at the main screen once a frame; true when it tapped this frame.
    bool Tick();
    // Whether a tutorial dialog or circled button was on show in the last kQuietFrames frames; the
    // player's own taps wait meanwhile.
    bool Busy() const { return framesSinceSeen_ < kQuietFrames; }

    int Dialogs() const { return dialogs_; }
    int Presses() const { return presses_; }

private:
    const lib::scenes::SceneService& scenes_;
    const lib::input::InputManager& input_;
    ::input::ScriptedTouchSource& touches_;
    std::ostream& out_;
    // What is being waited on (a dialog's address or a button's path) and the frames it has been ready.
    std::string waitingOn_;
    int readyFrames_ = 0;
    // The last thing answered: it is not answered again while it goes.
    std::string answered_;
    int framesSinceSeen_ = kQuietFrames;
    int dialogs_ = 0;
    int presses_ = 0;
};

}  // namespace kq::apps
