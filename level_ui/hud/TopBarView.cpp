/*
 * Places the top bar, fades the HUD and shows the current mode's counter. SetHudTransparency only
 * sets a target, which Update then approaches frame by frame. Counter texts pass through
 * UpdateCounter, which also drives the bounce.
 */
#include "level_ui/hud/TopBarView.hpp"

#include <cmath>

#include "level_ui/hud/HudWorldPoint.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SmoothDamp.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::level_ui {

engine::Vector3 TopBarView::CollectibleCounterPosition() const {
    return HudWorldPointOf(collectiblesCounter != nullptr ? collectiblesCounter->GetTransform() : GetTransform()).position;
}

render::Camera* TopBarView::CanvasCamera() const {
    // Uses the same transform as CollectibleCounterPosition, so the point and the camera belong
    // together.
    return HudWorldPointOf(collectiblesCounter != nullptr ? collectiblesCounter->GetTransform() : GetTransform()).canvasCamera;
}

void TopBarView::Update() {
    if (hudContainer == nullptr) return;
    // Smoothing nears its target ever more slowly, so the last 0.002 is set directly. The speed
    // member carries the motion from one frame to the next.
    if (std::fabs(hudContainer->alpha - targetedTransparency) > TransparencySnap) {
        hudContainer->alpha = engine::SmoothDamp(hudContainer->alpha, targetedTransparency, transparencyChangeCurrentSpeed_,
                                                 transparencyChangeTime, engine::Time::DeltaTime());
    } else {
        hudContainer->alpha = targetedTransparency;
    }
}

std::optional<float> TopBarView::AlignedY(float fieldAspectRatio, float screenWidth, float screenHeight, float referenceHeight) {
    // The negated comparison also turns away a NaN ratio, and a ratio of 0 never reaches the
    // division below.
    if (screenHeight <= 0.0f || !(fieldAspectRatio > screenWidth / screenHeight)) return std::nullopt;
    // A field ratio of 0.5 on a 1000 by 2500 screen is 2000 high and leaves 500 free; half of
    // that, 250, scaled by 1920 / 2500 gives -192.
    return -std::fabs((screenHeight - screenWidth / fieldAspectRatio) * 0.5f * referenceHeight / screenHeight);
}

void TopBarView::AllignToTheScreenSize(const bubbleshooter::BubbleShooterConfiguration& configuration) {
    const engine::DeviceFacts& device = engine::Device::Facts();
    const auto y = AlignedY(configuration.GameplayFieldAspectRatio(), static_cast<float>(device.ScreenWidth),
                            static_cast<float>(device.ScreenHeight), referenceHeight);
    auto* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (!y || rect == nullptr) return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, *y});
}

void TopBarView::UpdateEventCollectiblesCounter(const std::string& text) {
    // The container appears with the first update, even if the label already holds that text.
    if (eventCollectiblesContainer != nullptr && !eventCollectiblesContainer->ActiveSelf()) eventCollectiblesContainer->SetActive(true);
    UpdateCounter(collectiblesCounter, text);
}

void TopBarView::UpdateCounter(::ui::Label* label, const std::string& text) {
    if (label == nullptr || label->Text() == text) return;
    label->SetText(text);
    ++bounces_;
    engine::Transform& transform = label->GetTransform();
    const int64_t id = reinterpret_cast<int64_t>(label);
    // The label's address serves as the tween id, so a quick second change stops that label's
    // earlier bounce and starts from its current scale. The link to the label's token matters
    // because the tween's functions hold a reference to its transform.
    tween::Kill(id);
    auto get = [&transform] { return transform.LocalScale(); };
    auto set = [&transform](engine::Vector3 scale) { transform.SetLocalScale(scale); };
    tween::NewSequence()
        .Append(tween::To<engine::Vector3>(get, set, {1.2f, 1.2f, 1.2f}, 0.05f))
        .Append(tween::To<engine::Vector3>(get, set, {1.0f, 1.0f, 1.0f}, 0.5f).SetEase(tween::Ease::OutElastic))
        .SetId(id)
        .SetLink(label->Token());
}

void TopBarView::SetGameMode(GameModeType mode) {
    // All containers are hidden first, so a mode without a case below leaves none of them showing.
    for (engine::GameObject* container : {gameModePopEmAllContainer, gameModeFreeTheCrittersContainer, escortObjectPositionUI}) {
        if (container != nullptr) container->SetActive(false);
    }
    engine::GameObject* shown = nullptr;
    switch (mode) {
        case GameModeType::PopAll:
        case GameModeType::TimeAttack: shown = gameModePopEmAllContainer; break;
        case GameModeType::CritterRescue: shown = gameModeFreeTheCrittersContainer; break;
        case GameModeType::EscortMode: shown = escortObjectPositionUI; break;
        default: break;
    }
    if (shown != nullptr) shown->SetActive(true);
}

}  // namespace kq::qb::level_ui
