#pragma once
// Copies chosen world-position axes and rotation components of another transform every frame,
// after animation: LateUpdate, called by the frame's late hook.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::art {

class Follow : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> parent;  // the transform followed
    bool translation = true;
    bool tx = true;
    bool ty = true;
    bool tz = true;
    bool rotation = false;
    bool rx = false;
    bool ry = false;
    bool rz = false;
    bool isValid = false;
    engine::Vector3 update_position;
    engine::Quaternion update_rotation;

    TemplateReferences references;

    // Copies the flagged position axes, then the flagged rotation components (the result
    // normalised back to a rotation; a result of no length keeps the own rotation).
    void LateUpdate() override;

protected:
    void Awake() override { references.Resolve(GetTransform()); }
    void Start() override { isValid = static_cast<bool>(parent); }
};

}  // namespace kq::art
