/*
 * Places objects made from templates on a circle around the content root and spins that root one
 * step at a time. Populate builds the ring and fixes the step angle; RotateLeft and RotateRight
 * move the selected index and pass a signed step to Turn. Turn changes yaw_ at once or through a
 * tween, and ApplyYaw writes it to the root and the items. Construct and SetContentRoot have to
 * come before Populate, which builds nothing without a factory and a root.
 */
#include "ui/framework/ObjectCarousel3D.hpp"

#include <cmath>
#include <memory>

#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"

namespace qb::ui::framework {
namespace {
constexpr float kPi = 3.14159265358979f;

}  // namespace

int ObjectCarousel3D::ItemCount() const {
    const engine::GameObject* root = contentRoot_.Get();
    return root == nullptr ? 0 : static_cast<int>(root->Children().size());
}

void ObjectCarousel3D::Clear() {
    engine::GameObject* root = contentRoot_.Get();
    if (root == nullptr) return;
    const auto& children = root->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject& child = **it;
        if (!child.DestroyRequested()) child.Manager().Destroy(child);
    }
}

void ObjectCarousel3D::Populate(const std::vector<const engine::Template*>& templates) {
    Clear();
    engine::GameObject* root = contentRoot_.Get();
    if (templates.empty() || root == nullptr || !factory_) return;
    // The test for an empty list above keeps this division valid. With four templates the step is
    // 90 degrees: item 0 lands at (0, 0, radius) and item 1 at (radius, 0, 0), up to rounding.
    anglePerItem_ = 360.0f / static_cast<float>(templates.size());
    engine::Transform& t = root->GetTransform();
    const engine::Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y, -static_cast<float>(radius)});
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const float a = static_cast<float>(i) * anglePerItem_ * kPi / 180.0f;
        engine::GameObject& item = factory_(*templates[i], t);
        item.GetTransform().SetLocalPosition({std::sin(a) * static_cast<float>(radius), 0.0f, std::cos(a) * static_cast<float>(radius)});
        item.SetName("Item_" + std::to_string(i) + "_Prefab_" + templates[i]->Name());
        kq::lib::utils::LayerUtils::SetLayerRecursively(item, GetGameObject().Layer());
    }
}

void ObjectCarousel3D::RotateLeft() {
    const int count = ItemCount();
    if (count < 2) return;
    selectedIndex_ = (selectedIndex_ + 1) % count;
    Turn(-anglePerItem_);
}

void ObjectCarousel3D::RotateRight() {
    const int count = ItemCount();
    if (count < 2) return;
    // Adding count keeps the left operand from going negative, as the remainder would then be
    // negative too: from index 0 of 4, (0 - 1 + 4) % 4 gives 3.
    selectedIndex_ = (selectedIndex_ - 1 + count) % count;
    Turn(anglePerItem_);
}

void ObjectCarousel3D::Turn(float degrees) {
    // Raised after the index has moved but before the yaw does, so a listener reads the new
    // SelectedIndex() with the old Yaw().
    OnSelectedChanged.Invoke();
    if (!tween::TweenManager::HasCurrent() || duration <= 0.0f) {
        yaw_ += degrees;
        ApplyYaw();
        return;
    }
    // Each turn adds what it moved since its last step, so overlapping turns add up.
    auto done = std::make_shared<float>(0.0f);
    tween::Tween turn = tween::TweenManager::Current()
                            .To<float>([done] { return *done; },
                                       [this, done](float v) {
                                           // If a 90 degree turn reports 30 and then 50, yaw_
                                           // gains 30 and then 20. An ease that overshoots gives
                                           // the excess back through a negative difference.
                                           yaw_ += v - *done;
                                           *done = v;
                                           ApplyYaw();
                                       },
                                       degrees, duration)
                            .SetEase(easing)
                            .SetLink(Token());
    // Ended turns are dropped whenever a new one starts, so the list does not grow with every turn
    // made.
    std::erase_if(turns_, [](const tween::Tween& t) { return !t.IsActive(); });
    turns_.push_back(turn);
}

void ObjectCarousel3D::ApplyYaw() {
    engine::GameObject* root = contentRoot_.Get();
    if (root == nullptr) return;
    root->GetTransform().SetLocalRotation(engine::Quaternion::Euler({0.0f, yaw_, 0.0f}));
    const engine::Quaternion counter = engine::Quaternion::Euler({0.0f, -yaw_, 0.0f});
    for (const auto& child : root->Children()) child->GetTransform().SetLocalRotation(counter);
}

void ObjectCarousel3D::OnDisable() {
    for (tween::Tween& t : turns_) {
        if (t.IsActive()) t.Kill(true);
    }
    turns_.clear();
}

}  // namespace qb::ui::framework
