/*
 * Keeps a script as one list of steps sorted by frame and plays it back one frame per poll. The
 * builder calls, and Parse through them, turn actions into steps: pointer events sit in the step's
 * event, other input is marked by extra or back. Up without a position and Drag read the list
 * built so far, so for them the order of the calls matters. Poll gathers the steps of nextFrame_
 * and then advances it, leaving the list as it was.
 */
#include "platform/input/ScriptedTouchSource.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"

namespace input {

void ScriptedTouchSource::Add(int frame, TouchEventKind kind, engine::Vector2 position, int finger) {
    Step step = At(frame, false, TouchEvent{kind, finger, position});
    // Searching for the first step of a later frame puts the new one behind those of its own
    // frame: into frames 0, 1, 1, 3 another 1 goes at index 3. A down and an up of one frame thus
    // keep the order they were added in.
    auto at = std::upper_bound(steps_.begin(), steps_.end(), frame, [](int f, const Step& s) { return f < s.frame; });
    steps_.insert(at, step);
}

// Walks back from the highest frame, so the answer is the finger's last position in the whole
// script built so far, not at some given frame. A finger without any step gets zero.
engine::Vector2 ScriptedTouchSource::LastPosition(int finger) const {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        // Back, text, key, tap and wheel steps carry an event too, with the default FingerId 0;
        // without the first two tests they would pass for finger 0.
        if (!it->back && it->extra == Step::Extra::None && it->event.FingerId == finger) return it->event.Position;
    }
    return engine::Vector2::Zero();
}

ScriptedTouchSource& ScriptedTouchSource::Down(int frame, engine::Vector2 position, int finger) {
    Add(frame, TouchEventKind::Down, position, finger);
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Move(int frame, engine::Vector2 position, int finger) {
    Add(frame, TouchEventKind::Move, position, finger);
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Up(int frame, int finger) {
    Add(frame, TouchEventKind::Up, LastPosition(finger), finger);
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Up(int frame, engine::Vector2 position, int finger) {
    Add(frame, TouchEventKind::Up, position, finger);
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Drag(int frame, int frames, engine::Vector2 to, int finger) {
    // Read once, before the first Move changes what LastPosition returns. From (540, 300) to (540,
    // 340) at frame 1 over 4 frames, t runs 0.25, 0.5, 0.75, 1 and y goes 310, 320, 330, 340 on
    // frames 1 to 4. With frames at 0 or below nothing is added.
    const engine::Vector2 from = LastPosition(finger);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(frame + i - 1, from + (to - from) * t, finger);
    }
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Back(int frame) {
    Insert(At(frame, true));
    return *this;
}

void ScriptedTouchSource::Insert(Step step) {
    auto at = std::upper_bound(steps_.begin(), steps_.end(), step.frame, [](int f, const Step& s) { return f < s.frame; });
    steps_.insert(at, std::move(step));
}

ScriptedTouchSource& ScriptedTouchSource::Type(int frame, std::string text) {
    Step step = At(frame);
    step.extra = Step::Extra::Text;
    step.text = std::move(text);
    Insert(std::move(step));
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Press(int frame, Key key) {
    Step step = At(frame);
    step.extra = Step::Extra::Key;
    step.key = key;
    Insert(std::move(step));
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Release(int frame, std::string keyName) {
    Step step = At(frame);
    step.extra = Step::Extra::KeyRelease;
    step.text = std::move(keyName);
    Insert(std::move(step));
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Wheel(int frame, engine::Vector2 position, engine::Vector2 delta) {
    Step step = At(frame);
    step.extra = Step::Extra::Wheel;
    step.event.Position = position;
    step.wheel = delta;
    Insert(std::move(step));
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Tap(int frame, std::string path) {
    Step step = At(frame);
    step.extra = Step::Extra::Tap;
    step.text = std::move(path);
    Insert(std::move(step));
    return *this;
}

std::optional<ScriptedTouchSource> ScriptedTouchSource::Parse(const std::string& json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        engine::Log::Error("Touch script: expected an object with an \"events\" array.");
        return std::nullopt;
    }
    ScriptedTouchSource script;
    int index = 0;
    // value() throws when a field is present with another type, such as a "finger" given as a
    // string; the catch turns that into a logged error and no script.
    try {
    for (const nlohmann::json& e : doc["events"]) {
        const auto fail = [index](const std::string& why) {
            engine::Log::Error("Touch script: event " + std::to_string(index) + " " + why + ".");
            return std::nullopt;
        };
        // The tests run left to right: the key must exist before the const [] may read it, and be
        // an integer before it is compared. A frame of 1.0 is refused, being stored as a float.
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int>() < 0) {
            return fail("needs a frame number of 0 or more");
        }
        const int frame = e["frame"].get<int>();
        const std::string type = e.value("type", std::string());
        const int finger = e.value("finger", 0);
        // With only one of x and y the position counts as absent: an up then falls back on
        // LastPosition, while down, move and wheel are refused.
        const bool hasPosition = e.contains("x") && e.contains("y") && e["x"].is_number() && e["y"].is_number();
        const engine::Vector2 position =
            hasPosition ? engine::Vector2{e["x"].get<float>(), e["y"].get<float>()} : engine::Vector2::Zero();
        if (type == "back") {
            script.Back(frame);
        } else if (type == "text") {
            if (!e.contains("text") || !e["text"].is_string()) return fail("of type \"text\" needs a text");
            script.Type(frame, e["text"].get<std::string>());
        } else if (type == "key") {
            const std::string name = e.contains("key") && e["key"].is_string() ? e["key"].get<std::string>() : std::string();
            const auto editing = KeyFromName(name);
            const auto released = KeyboardKeyName(name);
            if (!editing && !released) {
                return fail("of type \"key\" needs a key name SDL knows (an editing key such as Backspace, or a key such as Space)");
            }
            // One event can be both: "Backspace" gives a Press and a Release in the same frame,
            // "Space" only a Release.
            if (editing) script.Press(frame, *editing);
            if (released) script.Release(frame, *released);
        } else if (type == "wheel") {
            const bool hasDelta = (e.contains("dx") && e["dx"].is_number()) || (e.contains("dy") && e["dy"].is_number());
            if (!hasPosition || !hasDelta) return fail("of type \"wheel\" needs x, y and dx or dy");
            script.Wheel(frame, position, {e.value("dx", 0.0f), e.value("dy", 0.0f)});
        } else if (type == "tap") {
            if (!e.contains("path") || !e["path"].is_string() || e["path"].get<std::string>().empty()) {
                return fail("of type \"tap\" needs a path");
            }
            script.Tap(frame, e["path"].get<std::string>());
        } else if (type == "up") {
            hasPosition ? script.Up(frame, position, finger) : script.Up(frame, finger);
        } else if (type == "down" || type == "move") {
            if (!hasPosition) return fail("of type \"" + type + "\" needs x and y");
            type == "down" ? script.Down(frame, position, finger) : script.Move(frame, position, finger);
        } else {
            return fail("has the unknown type \"" + type + "\"");
        }
        ++index;
    }
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("Touch script: event " + std::to_string(index) + " has a field of the wrong kind (" +
                           error.what() + ").");
        return std::nullopt;
    }
    return script;
}

TouchFrame ScriptedTouchSource::Poll() {
    TouchFrame frame;
    for (const Step& step : steps_) {
        // Steps are matched by equality and stay in the list, so a step added for a frame already
        // polled is not played. Past the last scripted frame the result is empty.
        if (step.frame != nextFrame_) continue;
        if (step.back) {
            frame.BackReleased = true;
        } else if (step.extra == Step::Extra::Text) {
            frame.Text += step.text;
        } else if (step.extra == Step::Extra::Key) {
            frame.Keys.push_back(step.key);
        } else if (step.extra == Step::Extra::KeyRelease) {
            frame.KeysReleased.push_back(step.text);
        } else if (step.extra == Step::Extra::Tap) {
            frame.Taps.push_back(step.text);
        } else if (step.extra == Step::Extra::Wheel) {
            frame.Wheels.push_back({step.event.Position, step.wheel});
        } else {
            frame.Events.push_back(step.event);
        }
    }
    ++nextFrame_;
    return frame;
}

// The list is sorted, so its last step has the highest frame: with that at 10, the poll that plays
// it raises nextFrame_ to 11 and this turns true. An empty script is finished from the start.
bool ScriptedTouchSource::Finished() const { return steps_.empty() || steps_.back().frame < nextFrame_; }

}  // namespace input
