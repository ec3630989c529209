/*
 * Slides one RectTransform between its authored place and a point beside it. Awake records the
 * place and moves the body aside; after that Spawn and SetAnimationTrigger both go through WalkTo,
 * which updates the flag and replaces the current walk.
 */
#include "apps/standins/Grulk3DRendererStandIn.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::standins {

using Trigger = qb::bubbleshooter::GrulkAnimationParameters;

void Grulk3DRenderer::Awake() {
    auto* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (rect == nullptr) return;
    // Read before the shift, because WalkTo measures both of its ends from place_. With an
    // authored x of 100 and the default offset of -700, the body waits at -600.
    place_ = rect->AnchoredPosition();
    rect->SetAnchoredPosition({place_.x + hiddenOffsetX, place_.y});
}

void Grulk3DRenderer::Spawn(qb::bubbleshooter::GrulkCharacter, Trigger stateTrigger) {
    // Any entry animation brings the body in; the placeholder looks the same for every character.
    WalkTo(stateTrigger != Trigger::ExitFTUE);
}

void Grulk3DRenderer::SetAnimationTrigger(Trigger parameter) {
    // Triggers other than these two leave the body and its flag as they are.
    if (parameter == Trigger::EnterFTUE) WalkTo(true);
    if (parameter == Trigger::ExitFTUE) WalkTo(false);
}

void Grulk3DRenderer::WalkTo(bool in) {
    walkedIn_ = in;
    auto* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (rect == nullptr) return;
    const engine::Vector2 target{in ? place_.x : place_.x + hiddenOffsetX, place_.y};
    // Killed first, so that two walks never write the same position.
    walk_.Kill();
    // Without a tween manager, or with a walk time of zero or less, the body jumps straight to the
    // target.
    if (!tween::TweenManager::HasCurrent() || walkTime <= 0.0f) {
        rect->SetAnchoredPosition(target);
        return;
    }
    walk_ = tween::TweenManager::Current()
                .To<engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                                     [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, target, walkTime)
                .SetEase(in ? tween::Ease::OutBack : tween::Ease::InBack)
                .SetLink(Token());
}

void RegisterGrulk3DRendererStandIn(engine::ComponentRegistry& registry) {
    if (registry.Contains(Grulk3DRenderer::FullName)) return;
    registry.Register<Grulk3DRenderer>(Grulk3DRenderer::FullName, [](Grulk3DRenderer& r, const nlohmann::json& f) {
        engine::ReadField(f, "hiddenOffsetX", r.hiddenOffsetX);
        engine::ReadField(f, "walkTime", r.walkTime);
    });
}

}  // namespace kq::standins
