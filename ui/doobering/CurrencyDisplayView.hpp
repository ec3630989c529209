#pragma once
// The HUD's coin counter: the balance label, an optional plus button, and the coin flight's
// emitter, label and target. AddCoins counts the label from one balance to another over
// `counterUpdateAnimationDuration` of real time along the easing curve, showing the ceiling.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ILabel.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberTarget.hpp"

namespace qb::ui::doobering {

class CurrencyDisplayView : public engine::Component {
public:
    ::ui::ILabel* counterLabel = nullptr;
    ::ui::Button* button = nullptr;
    engine::GameObject* plusIcon = nullptr;
    ::ui::ILabel* emitterLabel = nullptr;
    DooberEmitter* dooberEmitter = nullptr;
    DooberTarget* dooberTarget = nullptr;
    float counterUpdateAnimationDuration = 0.5f;
    // Maps the count's progress 0..1 to the share of the way shown; linear by default.
    std::function<float(float)> counterUpdateAnimationEasingCurve = [](float t) { return t; };

    void AddButtonClickAction(std::function<void()> action);
    void DisableButtonClickAction();
    void SetCoins(int coins);
    void SetEmitterLabel(const std::string& text);
    void AddCoins(int originBalance, int targetBalance);
    // Flies `count` particles; each arrival calls onRedeemed with its seed, the last death onComplete.
    void DoCoinDoobering(int coins, int count, std::function<void(int)> onRedeemed, std::function<void()> onComplete);

protected:
    void Start() override { SetEmitterLabel(""); }

private:
    // Linked to the view: it ends with it.
    tween::Tween counting_;
};

}  // namespace qb::ui::doobering
