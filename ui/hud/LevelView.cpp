/*
 * Writes levels, progress and texts into the linked labels and slider, and hands experience
 * flights to FlyIcons. It holds no rules about points; callers pass finished values.
 */
#include "ui/hud/LevelView.hpp"

#include <algorithm>

#include "ui/doobering/IconFlight.hpp"
#include "ui/doobering/KeepInStorage.hpp"

namespace qb::ui::metagame {

namespace {
// Runs during static initialisation. Restoring goes through the normal setters, so a restored
// level also updates its label.
const bool kept =
    doobering::KeepInStorage::Register<LevelView>(
        "lastProgressValue", [](const LevelView& v) { return v.ProgressSliderValue(); },
        [](LevelView& v, const nlohmann::json& j) { v.ProgressSliderValue(j.get<float>()); }) &&
    doobering::KeepInStorage::Register<LevelView>(
        "lastLevelValue", [](const LevelView& v) { return v.Level(); },
        [](LevelView& v, const nlohmann::json& j) { v.SetLevel(j.get<int>()); });
}  // namespace

void LevelView::Awake() {
    (void)kept;
    SetEmitterLabel("");
    SetFullBarOverlayActive(false);
}

void LevelView::SetLevel(int level) {
    level_ = level;
    // Levels count from zero inside: level 0 is shown as "1".
    if (levelLabel != nullptr) levelLabel->SetText(std::to_string(level + 1));
}

void LevelView::SetProgressSlider(float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // With a minimum of 0.2 and a maximum of 1.0, progress 0.5 gives 0.6, and 1.5 is clamped and
    // gives 1.0.
    ProgressSliderValue(progressSliderMinValue + (progressSliderMaxValue - progressSliderMinValue) * t);
}

void LevelView::ProgressSliderValue(float value) {
    if (progressSlider != nullptr) progressSlider->SetValue(value);
}

float LevelView::ProgressSliderValue() const { return progressSlider != nullptr ? progressSlider->Value() : 0.0f; }

void LevelView::SetFullBarOverlayActive(bool active) {
    if (fullBarOverlay != nullptr) fullBarOverlay->SetActive(active);
}

void LevelView::SetEmitterLabel(const std::string& text) {
    if (emitterLabel != nullptr) emitterLabel->SetText(text);
}

// The label shows the whole amount, while count is only the number of icons.
void LevelView::DoXpDoobering(int count, int xpAmount, std::function<void(int)> onRedeemed, std::function<void()> onComplete) {
    SetEmitterLabel(std::to_string(xpAmount));
    doobering::FlyIcons(dooberEmitter, dooberTarget, count, std::move(onRedeemed), std::move(onComplete));
}

}  // namespace qb::ui::metagame
