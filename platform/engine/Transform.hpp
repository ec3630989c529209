#pragma once
// The place of a scene object: local position, rotation and scale relative to its parent, and
// the world values derived through the hierarchy (world = parent's matrix x local matrix, with
// the local matrix = translate x rotate x scale). The hierarchy itself is kept by GameObject.
#include <string_view>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Matrix4x4.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }
    LifetimeToken Token() const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }

    Vector3 Position() const;
    // Moves the object so that its world position is the given one.
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale as the product of the local scales (exact without rotated non-uniform scale).
    Vector3 LossyScale() const;

    // A point of this transform's local space in world space, and back.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // Directions: rotation only.
    Vector3 TransformDirection(Vector3 direction) const;
    Vector3 InverseTransformDirection(Vector3 direction) const;

    // The matrix from this transform's local space to world space (parent's matrix x translate x
    // rotate x scale), and the one back; a zero scale maps to 0 on the way back, as
    // InverseTransformPoint does.
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    Transform* Parent() const;
    // Reparents (null: a root of the object's scene). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are. A parent inside the object's
    // own subtree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    // The direct child of that name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    // The place among its siblings (0: first, drawn behind the others).
    int GetSiblingIndex() const;
    // Moves the object to a place among its siblings; an index past the end makes it the last.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform& Root();

private:
    GameObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
