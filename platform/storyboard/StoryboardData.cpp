/*
 * Reads a storyboard from JSON in two passes. The first copies the fields into plain structs,
 * turning missing or mistyped strings into empty ones; the second checks the names and the
 * references between them. The text overload only parses and hands over to the JSON one. Any
 * failure is logged and yields nothing, so a caller never gets a half-read storyboard.
 */
#include "platform/storyboard/StoryboardData.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"

namespace storyboard {

// Linear search for the first match. The pointer leads into the vector, so it must not be kept
// across a change to screens.
const ScreenDefinition* StoryboardData::FindScreen(const std::string& screenName) const {
    for (const ScreenDefinition& s : screens) {
        if (s.name == screenName) return &s;
    }
    return nullptr;
}

const EdgeDefinition* StoryboardData::FindEdge(const std::string& identifier) const {
    for (const EdgeDefinition& e : edges) {
        if (e.id == identifier) return &e;
    }
    return nullptr;
}

namespace {

// A missing key and a value of another type both give an empty string, which leaves Check to
// decide whether the field may be empty.
std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns false so that Check can log and fail in one statement.
bool Refuse(const std::string& storyboard, const std::string& why) {
    engine::Log::Error("Storyboard '" + storyboard + "' refused: " + why);
    return false;
}

// An empty name stands for the instant animator, so both pass without asking the callback. With no
// callback set, other names count as unknown.
bool KnownAnimator(const StoryboardChecks& checks, const std::string& name) {
    if (name.empty() || name == InstantAnimator::kName) return true;
    return checks.knownAnimator && checks.knownAnimator(name);
}

// Stops at the first fault. Screens come first because the initial screen and the edges refer to
// them. Template names are not checked here.
bool Check(const StoryboardData& data, const StoryboardChecks& checks) {
    std::set<std::string> names;
    for (const ScreenDefinition& s : data.screens) {
        if (s.name.empty()) return Refuse(data.name, "a screen has no name");
        if (!names.insert(s.name).second) return Refuse(data.name, "the screen '" + s.name + "' appears twice");
        // An unset knownClass refuses the screen, so a caller has to supply it.
        if (!checks.knownClass || !checks.knownClass(s.controller)) {
            return Refuse(data.name, "the screen '" + s.name + "' names the unknown class '" + s.controller + "'");
        }
    }
    // This also refuses a storyboard with no screens or no initial name, since an empty name was
    // refused above and can't match.
    if (data.FindScreen(data.initial) == nullptr) {
        return Refuse(data.name, "the initial screen '" + data.initial + "' is unknown");
    }
    if (!KnownAnimator(checks, data.initialAnimator)) {
        return Refuse(data.name, "the initial animator '" + data.initialAnimator + "' is unknown");
    }
    std::set<std::string> ids;
    for (const EdgeDefinition& e : data.edges) {
        if (e.id.empty()) return Refuse(data.name, "an edge has no identifier");
        if (!ids.insert(e.id).second) return Refuse(data.name, "the edge '" + e.id + "' appears twice");
        if (data.FindScreen(e.from) == nullptr) {
            return Refuse(data.name, "the edge '" + e.id + "' starts at the unknown screen '" + e.from + "'");
        }
        // An upstream edge to no screen dismisses the screen that fires it (a storyboard's only screen).
        const bool toNothing = e.upstream && e.to.empty();
        if (!toNothing && data.FindScreen(e.to) == nullptr) {
            return Refuse(data.name, "the edge '" + e.id + "' leads to the unknown screen '" + e.to + "'");
        }
        if (!KnownAnimator(checks, e.animator)) {
            return Refuse(data.name, "the edge '" + e.id + "' names the unknown animator '" + e.animator + "'");
        }
    }
    return true;
}

}  // namespace

std::optional<StoryboardData> ReadStoryboard(const nlohmann::json& json, const StoryboardChecks& checks) {
    if (!json.is_object()) {
        engine::Log::Error("Storyboard refused: the data is not a JSON object");
        return std::nullopt;
    }
    StoryboardData data;
    data.name = Text(json, "name");
    if (data.name.empty()) {
        engine::Log::Error("Storyboard refused: it has no name");
        return std::nullopt;
    }
    data.initial = Text(json, "initial");
    data.initialAnimator = Text(json, "initialAnimator");
    // A missing or non-array "screens" leaves the list empty, and Check then refuses the
    // storyboard. Missing "edges" are accepted as none.
    if (const auto it = json.find("screens"); it != json.end() && it->is_array()) {
        for (const nlohmann::json& s : *it) {
            if (!s.is_object()) {
                Refuse(data.name, "a screen is not a JSON object");
                return std::nullopt;
            }
            data.screens.push_back({Text(s, "name"), Text(s, "controller"), Text(s, "template")});
        }
    }
    if (const auto it = json.find("edges"); it != json.end() && it->is_array()) {
        for (const nlohmann::json& e : *it) {
            if (!e.is_object()) {
                Refuse(data.name, "an edge is not a JSON object");
                return std::nullopt;
            }
            const auto up = e.find("upstream");
            // Only a JSON true makes the edge upstream; a number such as 1 or the string "true"
            // counts as false.
            data.edges.push_back({Text(e, "id"), Text(e, "from"), Text(e, "to"), Text(e, "animator"),
                                  up != e.end() && up->is_boolean() && up->get<bool>()});
        }
    }
    if (!Check(data, checks)) return std::nullopt;
    return data;
}

std::optional<StoryboardData> ReadStoryboard(const std::string& text, const StoryboardChecks& checks) {
    // The false turns exceptions off: bad text gives a discarded value, tested next, instead of a
    // throw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Storyboard refused: the text is not JSON");
        return std::nullopt;
    }
    return ReadStoryboard(json, checks);
}

}  // namespace storyboard
