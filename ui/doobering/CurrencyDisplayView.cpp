/*
 * Shows coin amounts on the HUD and starts the coin flight, leaving the choice of balances to its
 * caller. A count runs as a tween that rewrites the counter on each update and ends on the integer
 * target. A flight only labels the emitter and passes both callbacks on, so the caller has to move
 * the counter as coins arrive.
 */
#include "ui/doobering/CurrencyDisplayView.hpp"

#include <cmath>
#include <memory>

#include "platform/tween/TweenManager.hpp"
#include "ui/doobering/IconFlight.hpp"

namespace qb::ui::doobering {

void CurrencyDisplayView::AddButtonClickAction(std::function<void()> action) {
    if (button != nullptr) {
        button->interactable = true;
        // Earlier listeners go first, so setting an action twice leaves one click handler, the
        // latest.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(action));
    }
    if (plusIcon != nullptr) plusIcon->SetActive(true);
}

void CurrencyDisplayView::DisableButtonClickAction() {
    if (button != nullptr) button->interactable = false;
    if (plusIcon != nullptr) plusIcon->SetActive(false);
}

void CurrencyDisplayView::SetCoins(int coins) {
    if (counterLabel != nullptr) counterLabel->SetText(std::to_string(coins));
}

void CurrencyDisplayView::SetEmitterLabel(const std::string& text) {
    if (emitterLabel != nullptr) emitterLabel->SetText(text);
}

void CurrencyDisplayView::AddCoins(int originBalance, int targetBalance) {
    // A running count is stopped first; otherwise two tweens would write the same label in turn.
    if (!counting_.IsNone() && counting_.IsActive()) counting_.Kill();
    // The tween's lambdas run after this call returns, so they share the progress on the heap.
    auto progress = std::make_shared<float>(0.0f);
    counting_ = tween::TweenManager::Current()
                    .To<float>([progress] { return *progress; }, [progress](float v) { *progress = v; }, 1.0f,
                               counterUpdateAnimationDuration)
                    .SetEase(tween::Ease::Linear)
                    .SetUpdate(true)
                    .SetLink(Token())
                    .OnUpdate([this, progress, originBalance, targetBalance] {
                        const float eased = counterUpdateAnimationEasingCurve(*progress);
                        const float value = static_cast<float>(originBalance) +
                                            static_cast<float>(targetBalance - originBalance) * eased;
                        // From 100 to 95 on the linear curve, progress 0.5 gives 97.5 and shows
                        // 98. Completion then writes the integer target, so neither float rounding
                        // nor a curve ending off 1 decides the final number.
                        SetCoins(static_cast<int>(std::ceil(value)));
                    })
                    .OnComplete([this, targetBalance] { SetCoins(targetBalance); });
}

void CurrencyDisplayView::DoCoinDoobering(int coins, int count, std::function<void(int)> onRedeemed,
                                          std::function<void()> onComplete) {
    SetEmitterLabel(std::to_string(coins));
    FlyIcons(dooberEmitter, dooberTarget, count, std::move(onRedeemed), std::move(onComplete));
}

}  // namespace qb::ui::doobering
