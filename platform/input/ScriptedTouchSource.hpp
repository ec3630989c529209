#pragma once
// A touch source that replays a timeline, so headless runs and tests drive the game frame by
// frame. Frame 0 is the source's first poll. Built in code or read from JSON:
//
//   {"events": [
//     {"frame": 0,  "type": "down", "x": 540, "y": 300},
//     {"frame": 1,  "type": "move", "x": 540, "y": 340},
//     {"frame": 2,  "type": "up"},
//     {"frame": 10, "type": "back"}
//   ]}
//
//     {"frame": 12, "type": "text", "text": "Anna"},
//     {"frame": 13, "type": "key", "key": "Backspace"},
//     {"frame": 14, "type": "tap", "path": "Gallery/Buttons/Ok"}
//
// "type" is "down", "move", "up", "back", "text" (typed UTF-8 text), "key" (a keyboard key by
// SDL's name, whatever its letter case, pressed and released in that frame: "Space", "T"; the
// editing keys Backspace, Return, Delete, Left, Right, Home and End also reach a focused text
// field) or "tap" (the centre of the interface object at the path, tapped by the event system); "finger" (default 0) names the finger; x and
// y are pixels from the lower left corner (an "up" without them lifts where the finger is).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/ITouchSource.hpp"

namespace input {

class ScriptedTouchSource final : public ITouchSource {
public:
    ScriptedTouchSource& Down(int frame, engine::Vector2 position, int finger = 0);
    ScriptedTouchSource& Move(int frame, engine::Vector2 position, int finger = 0);
    // Lifts where the finger last was in the script.
    ScriptedTouchSource& Up(int frame, int finger = 0);
    ScriptedTouchSource& Up(int frame, engine::Vector2 position, int finger = 0);
    // Moves in equal steps, one per frame, from the finger's last position to the target, the
    // last step landing on it at frame + frames - 1.
    ScriptedTouchSource& Drag(int frame, int frames, engine::Vector2 to, int finger = 0);
    ScriptedTouchSource& Back(int frame);
    ScriptedTouchSource& Type(int frame, std::string text);
    ScriptedTouchSource& Press(int frame, Key key);
    // A keyboard key released, by name (KeyboardKeyName spells it as SDL does).
    ScriptedTouchSource& Release(int frame, std::string keyName);
    ScriptedTouchSource& Tap(int frame, std::string path);
    // A mouse wheel turned by delta steps over the screen point.
    ScriptedTouchSource& Wheel(int frame, engine::Vector2 position, engine::Vector2 delta);

    // Reads the JSON form; a text that is not a valid script logs an error and gives none.
    // (A script file is read through lib::LoadTouchScriptFile, foundation/files/TouchScriptFile.hpp.)
    static std::optional<ScriptedTouchSource> Parse(const std::string& json);

    TouchFrame Poll() override;
    // The frame the next poll plays.
    int NextFrame() const { return nextFrame_; }
    // Every scripted frame has been played.
    bool Finished() const;

private:
    struct Step {
        int frame = 0;
        bool back = false;
        TouchEvent event{};
        enum class Extra { None, Text, Key, KeyRelease, Tap, Wheel } extra = Extra::None;
        std::string text;  // typed text, tapped path or released key
        Key key = Key::Backspace;
        engine::Vector2 wheel;  // wheel steps
    };
    void Insert(Step step);
    static Step At(int frame, bool back = false, TouchEvent event = {}) {
        Step step;
        step.frame = frame;
        step.back = back;
        step.event = event;
        return step;
    }
    void Add(int frame, TouchEventKind kind, engine::Vector2 position, int finger);
    engine::Vector2 LastPosition(int finger) const;

    std::vector<Step> steps_;  // kept in frame order, insertion order within a frame
    int nextFrame_ = 0;
};

}  // namespace input
