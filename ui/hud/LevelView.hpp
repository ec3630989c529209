#pragma once
// The experience bar: the village level (shown as level + 1), the slider between its min and max,
// the flight's emitter, label and target, and the overlay of a full bar. The slider's value and
// the level shown are kept across scene loads (lastProgressValue, lastLevelValue).
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/ILabel.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberTarget.hpp"

namespace qb::ui::metagame {

class LevelView : public engine::Component {
public:
    ::ui::Slider* progressSlider = nullptr;
    float progressSliderMinValue = 0.0f;
    float progressSliderMaxValue = 1.0f;
    ::ui::ILabel* levelLabel = nullptr;
    ::ui::ILabel* emitterLabel = nullptr;
    doobering::DooberEmitter* dooberEmitter = nullptr;
    doobering::DooberTarget* dooberTarget = nullptr;
    engine::GameObject* fullBarOverlay = nullptr;

    void SetLevel(int level);
    // The level shown (the label's number - 1).
    int Level() const { return level_; }
    void SetProgressSlider(float progress);
    void ProgressSliderValue(float value);
    float ProgressSliderValue() const;
    void SetFullBarOverlayActive(bool active);
    bool FullBarOverlayActive() const { return fullBarOverlay != nullptr && fullBarOverlay->ActiveSelf(); }
    void SetEmitterLabel(const std::string& text);
    void DoXpDoobering(int count, int xpAmount, std::function<void(int)> onRedeemed, std::function<void()> onComplete);

protected:
    void Awake() override;

private:
    int level_ = 0;
};

}  // namespace qb::ui::metagame
