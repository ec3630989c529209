/*
 * Builds the standalone runner's texts from plain values, without keeping any state. Statistics
 * puts the whole end-of-level block together with the help of Seed, PowerUpName and LoadedColors;
 * OnOneLine flattens such a block for the log, and DebugPanel and Progress each write one line.
 */
#include "level_ui/standalone/StandaloneLevelTexts.hpp"

#include <algorithm>
#include <cmath>

#include "board/utils/qb/BubbleColorExtension.hpp"
#include "foundation/text/Format.hpp"

namespace kq::qb::level_ui {

std::string StandaloneLevelTexts::LevelEndReason(bubbleshooter::DesperateBuyType reason) {
    switch (reason) {
        case bubbleshooter::DesperateBuyType::TimeExtender: return "Time up!";
        case bubbleshooter::DesperateBuyType::ExtraBubbles: return "Out of Bubbles!";
        default: return "Level Won!";
    }
}

std::string StandaloneLevelTexts::Seed(std::int32_t seed) { return seed == -1 ? std::string("Chaos!") : std::to_string(seed); }

std::string StandaloneLevelTexts::PowerUpName(const std::string& componentTypeName) {
    std::string name = componentTypeName;
    // Example: "A.B.BombComponent" is cut to "BombComponent" after the last dot and then to "Bomb"
    // below. A name with neither a dot nor that word comes back unchanged.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(dot + 1);
    if (const auto word = name.find("Component"); word != std::string::npos) name.erase(word, std::string("Component").size());
    return name;
}

std::string StandaloneLevelTexts::LoadedColors(const std::vector<std::optional<lib::rack::BubbleColor>>& colors, int maxInRow) {
    std::string block = "\nLoadedColors:\n";
    int counter = 0;
    for (const auto& color : colors) {
        if (counter > maxInRow) {
            block += "\n";
            counter = 0;
        } else {
            ++counter;
        }
        // An empty entry has already moved the row counter, so it takes a place in its row but
        // adds no letter.
        if (!color) continue;
        const std::string name = rack::utils::BubbleColorExtension::ConvertToRealColor(*color);
        block += " ";
        block += name.substr(0, 1);
    }
    return block;
}

std::string StandaloneLevelTexts::OnOneLine(std::string text) {
    // The breaks are removed, not replaced by spaces. The words of a block still stay apart where
    // a letter follows, because LoadedColors puts a space before each letter.
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

std::string StandaloneLevelTexts::Statistics(const StandaloneLevelStatistics& s, int maxInRow) {
    std::string text = s.levelName + " (" + s.levelId + ") Seed: " + Seed(s.seed);
    // Whole seconds, halves to the even number (the default rounding mode).
    const auto seconds = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(s.timeSpentInLevel)));
    // 12.5 seconds are written as 12s and 13.5 seconds as 14s.
    text += lib::Format("\nTime spent: {0}s", seconds);
    text += lib::Format("\nEntities left in Rack: {0}", s.entitiesLeft);
    text += lib::Format("\nRemaining Bubbles: {0}", s.remainingBubbles);
    text += lib::Format("\nTotal Bubbles shot: {0}", s.totalBubblesShot);
    for (const auto& [type, count] : s.shotPowerUps) text += lib::Format("\nShot {0} PowerUps: {1}", PowerUpName(type), count);
    for (const auto& [color, count] : s.shotColoredBubbles) {
        text += lib::Format("\nShot {0} Bubbles: {1}", rack::utils::BubbleColorExtension::ConvertToRealColor(color), count);
    }
    text += LoadedColors(s.loadedColors, maxInRow);
    return text;
}

std::string StandaloneLevelTexts::DebugPanel(const std::string& name, const std::string& id, std::int32_t seed,
                                             const std::string& difficulty) {
    return lib::Format("{0} ({1}) | Seed: {2} | Difficulty: {3}", name, id, Seed(seed), difficulty);
}

// NaN and both infinities count as 0, so plus infinity gives 0 and not 1; the check comes first
// because a clamp would let NaN through. 1.7 gives 1 and -0.2 gives 0.
float StandaloneLevelTexts::ClampedProgress(float progress) { return std::clamp(std::isfinite(progress) ? progress : 0.0f, 0.0f, 1.0f); }

// The fraction becomes a percentage with one decimal: 0.256 is written as "25.6%", and 5 is
// clamped to 1 and written as "100.0%".
std::string StandaloneLevelTexts::Progress(float progress) { return lib::Format("{0:F1}%", ClampedProgress(progress) * 100.0f); }

}  // namespace kq::qb::level_ui
