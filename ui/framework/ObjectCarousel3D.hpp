#pragma once
// 3D objects on a circle that turns step by step. Items stand at equal angles (360 / count, as a
// real number, so that a full lap of turns brings the circle back exactly) around the content
// root, which moves to z = -radius. A turn is relative to the current rotation and turns that
// overlap add up; during a turn every item is counter-rotated so it keeps facing the camera.
// Fewer than two items never turn. OnSelectedChanged is raised when a turn starts.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Event.hpp"
#include "ui/framework/TemplateFactory.hpp"

namespace qb::ui::framework {

class ObjectCarousel3D : public engine::Component {
public:
    using Factory = TemplateFactory;

    int radius = 1;
    tween::Ease easing = tween::Ease::OutBack;
    float duration = 1.0f;
    ::ui::Event<> OnSelectedChanged;

    void Construct(Factory factory) { factory_ = std::move(factory); }
    void SetContentRoot(engine::Transform* root) { contentRoot_ = root != nullptr ? root->GetGameObject().Ref() : engine::ObjectRef<engine::GameObject>(); }

    void Populate(const std::vector<const engine::Template*>& templates);
    void Clear();
    void RotateLeft();
    void RotateRight();

    int SelectedIndex() const { return selectedIndex_; }
    float AnglePerItem() const { return anglePerItem_; }
    int ItemCount() const;
    // The content root's turn about its up axis, in degrees, accumulated.
    float Yaw() const { return yaw_; }

protected:
    void OnDisable() override;

private:
    void Turn(float degrees);
    void ApplyYaw();

    Factory factory_;
    engine::ObjectRef<engine::GameObject> contentRoot_;
    float anglePerItem_ = 0.0f;
    int selectedIndex_ = 0;
    float yaw_ = 0.0f;
    std::vector<tween::Tween> turns_;
};

}  // namespace qb::ui::framework
