/*
 * Stores only local position, rotation and scale, and derives world values on demand by recursing
 * through the parents. Moving a parent therefore needs no update of its children, while each world
 * query costs more the deeper the object sits. The hierarchy itself belongs to the owning
 * GameObject, which is asked for the parent and children every time.
 */
#include "platform/engine/Transform.hpp"

#include "platform/engine/GameObject.hpp"

namespace engine {
namespace {
// A zero scale on an axis has no inverse; giving 0 keeps infinities and NaN out of the inverse
// transforms, at the price of collapsing that axis.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 DivideScale(Vector3 a, Vector3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }
}  // namespace

LifetimeToken Transform::Token() const { return owner_->Token(); }

Transform* Transform::Parent() const {
    GameObject* parent = owner_->ParentObject();
    return parent == nullptr ? nullptr : &parent->GetTransform();
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent == nullptr ? localPosition_ : parent->TransformPoint(localPosition_);
}

// Converts into the parent's space before storing: under an unrotated parent at x = 10 with scale
// 2, world x = 14 is stored as (14 - 10) / 2 = 2.
void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    localPosition_ = parent == nullptr ? position : parent->InverseTransformPoint(position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent == nullptr ? localRotation_ : parent->Rotation() * localRotation_;
}

// The parent's inverse goes on the left so that it cancels the parent factor which Rotation()
// multiplies in on that side.
void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    localRotation_ = parent == nullptr ? rotation : parent->Rotation().Inverse() * rotation;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale the
// result is only an approximation.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent == nullptr ? localScale_ : Vector3::Scale(parent->LossyScale(), localScale_);
}

// Scales, rotates, then translates, and hands the result up: with position 5, scale 2 and no
// rotation, point 3 becomes 11 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 point) const {
    const Vector3 inParent = localPosition_ + localRotation_.Rotate(Vector3::Scale(localScale_, point));
    const Transform* parent = Parent();
    return parent == nullptr ? inParent : parent->TransformPoint(inParent);
}

// Undoes TransformPoint in reverse, the outermost ancestor first and this transform last.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Transform* parent = Parent();
    const Vector3 inParent = parent == nullptr ? point : parent->InverseTransformPoint(point);
    return DivideScale(localRotation_.Inverse().Rotate(inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(Vector3 direction) const { return Rotation().Rotate(direction); }

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Rotation().Inverse().Rotate(direction);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* parent = Parent();
    return parent == nullptr ? local : parent->LocalToWorldMatrix() * local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    // The inverse of translate x rotate x scale, taken factor by factor.
    const Vector3 inverseScale{SafeDivide(1.0f, localScale_.x), SafeDivide(1.0f, localScale_.y),
                               SafeDivide(1.0f, localScale_.z)};
    // Inverting a product reverses its factors, so the translation is undone first and the scale
    // last. For the same reason the parent's inverse stands on the right below.
    const Matrix4x4 local = Matrix4x4::Scale(inverseScale) * Matrix4x4::Rotate(localRotation_.Inverse()) *
                            Matrix4x4::Translate(-localPosition_);
    const Transform* parent = Parent();
    return parent == nullptr ? local : local * parent->WorldToLocalMatrix();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent == nullptr ? nullptr : &parent->GetGameObject();
    if (newParent == owner_->ParentObject()) return;
    // World values must be read before Reparent, since afterwards they would be computed through
    // the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    if (!owner_->Reparent(newParent)) return;
    // The local values are kept here, so the object takes the same offset under its new parent and
    // may move in the world.
    if (!worldPositionStays) return;
    SetPosition(position);
    SetRotation(rotation);
    // A world scale of 6 under a parent of world scale 3 is stored as 2.
    localScale_ = parent == nullptr ? scale : DivideScale(scale, parent->LossyScale());
}

int Transform::ChildCount() const { return static_cast<int>(owner_->Children().size()); }

Transform& Transform::GetChild(int index) const {
    // A negative index becomes a huge size_t, so at() rejects it like one past the end.
    return owner_->Children().at(static_cast<size_t>(index))->GetTransform();
}

// Looks at direct children only and compares the whole name, so a slash is not treated as a path
// separator.
Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : owner_->Children()) {
        if (child->Name() == name) return &child->GetTransform();
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->Parent() != nullptr) t = t->Parent();
    return *t;
}

}  // namespace engine
