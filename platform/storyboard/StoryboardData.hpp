#pragma once
// A storyboard as data: its screens (a name, the controller's full class name, a template) and
// its edges (an identifier, the source and destination screen names, an animator, the
// direction). Read from JSON:
//   {"name", "initial", "initialAnimator",
//    "screens": [{"name", "controller", "template"}],
//    "edges":   [{"id", "from", "to", "animator", "upstream"}]}
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace storyboard {

struct ScreenDefinition {
    std::string name;
    std::string controller;
    std::string templateName;
};

struct EdgeDefinition {
    std::string id;
    std::string from;
    std::string to;  // empty on an upstream edge: the firing screen is dismissed, nothing returns
    std::string animator;  // empty: "Instant"
    bool upstream = false;
};

struct StoryboardData {
    std::string name;
    std::string initial;
    std::string initialAnimator;
    std::vector<ScreenDefinition> screens;
    std::vector<EdgeDefinition> edges;

    const ScreenDefinition* FindScreen(const std::string& screenName) const;
    const EdgeDefinition* FindEdge(const std::string& identifier) const;
};

// What the reader checks names against.
struct StoryboardChecks {
    // True when a controller class of that full name can be created.
    std::function<bool(const std::string& className)> knownClass;
    // True when an animator of that name exists ("Instant" always does).
    std::function<bool(const std::string& animatorName)> knownAnimator;
};

// The storyboard, or nothing with an error naming it: the JSON is not a storyboard, a screen
// name or an edge identifier appears twice, or a screen, class or animator is unknown.
std::optional<StoryboardData> ReadStoryboard(const nlohmann::json& json, const StoryboardChecks& checks);
std::optional<StoryboardData> ReadStoryboard(const std::string& text, const StoryboardChecks& checks);

}  // namespace storyboard
