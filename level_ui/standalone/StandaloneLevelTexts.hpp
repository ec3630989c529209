#pragma once
// The texts the developer level runner's screens show: the end screen's reason and statistics,
// the debug panel's line and the automated-play progress.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BubbleColor.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"

namespace kq::qb::level_ui {

// What the end screen lists about the level just played, in the statistic manager's order.
struct StandaloneLevelStatistics {
    std::string levelName;
    std::string levelId;
    std::int32_t seed = 0;  // -1: no seed was forced
    float timeSpentInLevel = 0.0f;
    std::int32_t entitiesLeft = 0;
    std::int32_t remainingBubbles = 0;
    std::int32_t totalBubblesShot = 0;
    // Power-up component type names (as the registry spells them) with their shot counts.
    std::vector<std::pair<std::string, std::int32_t>> shotPowerUps;
    std::vector<std::pair<lib::rack::BubbleColor, std::int32_t>> shotColoredBubbles;
    // The colour of every entity loaded into the launcher, in order (none: it had no colour).
    std::vector<std::optional<lib::rack::BubbleColor>> loadedColors;
};

class StandaloneLevelTexts {
public:
    static constexpr int MaxLoadedBubbleEntitiesInTheRow = 20;

    // "Time up!", "Out of Bubbles!" or "Level Won!" for why the level ended.
    static std::string LevelEndReason(bubbleshooter::DesperateBuyType reason);
    // The seed, or "Chaos!" for -1.
    static std::string Seed(std::int32_t seed);
    // The eight blocks of the end screen's statistics, each line appended to the one before.
    static std::string Statistics(const StandaloneLevelStatistics& statistics, int maxInRow = MaxLoadedBubbleEntitiesInTheRow);
    // The launcher's colour sequence ("\nLoadedColors:\n" and a letter per coloured entity, a line
    // break once more than maxInRow letters were counted since the last one).
    static std::string LoadedColors(const std::vector<std::optional<lib::rack::BubbleColor>>& colors,
                                    int maxInRow = MaxLoadedBubbleEntitiesInTheRow);
    // The same without its line breaks, as it goes to the log.
    static std::string OnOneLine(std::string text);
    // "{name} ({id}) | Seed: {seed} | Difficulty: {difficulty}".
    static std::string DebugPanel(const std::string& name, const std::string& id, std::int32_t seed, const std::string& difficulty);
    // The automated-play progress 0..1 (clamped) as a percentage with one decimal.
    static float ClampedProgress(float progress);
    static std::string Progress(float progress);
    // A power-up component's type name without the word "Component" (and without its namespace).
    static std::string PowerUpName(const std::string& componentTypeName);
};

}  // namespace kq::qb::level_ui
