/*
 * Resolves a HUD transform to a world point by the kind of canvas above it, going through the
 * screen only for an overlay canvas.
 */
#include "level_ui/hud/HudWorldPoint.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace kq::qb::level_ui {

HudWorldPoint HudWorldPointOf(const engine::Transform& transform) {
    const engine::Vector3 position = transform.Position();
    const ::ui::Canvas* canvas = transform.GetGameObject().GetComponentInParent<::ui::Canvas>(true);
    if (canvas == nullptr) return {position, nullptr};
    if (canvas->UsesCamera()) return {position, canvas->WorldCamera()};
    const render::Camera* main = render::Camera::Main();
    if (main == nullptr) return {position, nullptr};
    const engine::Vector2 screen = canvas->WorldToScreen(position);
    // The depth is the main camera's distance from z = 0: a camera at z = -10 passes 10.
    return {main->ScreenToWorldPoint({screen.x, screen.y, std::fabs(main->GetTransform().Position().z)}), nullptr};
}

}  // namespace kq::qb::level_ui
