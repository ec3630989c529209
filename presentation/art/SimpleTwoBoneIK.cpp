/*
 * Poses a hidden three-object chain so that it reaches for the handle, then mixes that pose into
 * the real bones. Awake makes sure the solver chain exists and links the weight driver, and Start
 * copies the bone layout into it. Each LateUpdate moves the solver's root to the animated start,
 * lets SolveIK turn the solver joints, and has Blend write the bones. The weight that Blend uses
 * is a plain field, which a driver can set through SetWeight.
 */
#include "presentation/art/SimpleTwoBoneIK.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneManager.hpp"
#include "presentation/art/IKGrounder.hpp"
#include "presentation/art/MatrixExtensions.hpp"
#include "presentation/art/RigMath.hpp"

namespace kq::art {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
// Below this a length counts as zero: no angle can be taken from it.
constexpr float kTinyLength = 0.00001f;
}  // namespace

void SimpleTwoBoneIK::Awake() {
    references.Resolve(GetTransform());
    // One missing object is enough to have all three created anew.
    if (!HasSolverChain()) Reset();
    OnValidate();
}

void SimpleTwoBoneIK::Reset() {
    engine::SceneManager& scenes = GetGameObject().Manager();
    engine::GameObject& s = scenes.CreateObject("ikStart", GetTransform());
    engine::GameObject& m = scenes.CreateObject("ikMid", s.GetTransform());
    engine::GameObject& e = scenes.CreateObject("ikEnd", m.GetTransform());
    ikStart = s.Ref();
    ikMid = m.Ref();
    ikEnd = e.Ref();
}

void SimpleTwoBoneIK::OnValidate() {
    if (IKGrounder* driver = weightDriver.Get()) driver->setIK(*this);
}

void SimpleTwoBoneIK::Start() {
    if (!HasSolverChain() || !start || !mid || !end) return;
    engine::Transform& s = ikStart->GetTransform();
    engine::Transform& m = ikMid->GetTransform();
    engine::Transform& e = ikEnd->GetTransform();
    s.SetPosition(start->Position());
    // Local offsets carry the bone lengths over; the solver's joints are nested like the bones, so
    // each offset is read from the joint before it.
    m.SetLocalPosition(mid->LocalPosition());
    e.SetLocalPosition(end->LocalPosition());
    start2MidLength = engine::Vector3::Distance(s.Position(), m.Position());
    mid2endLength = engine::Vector3::Distance(m.Position(), e.Position());
    totalLength = start2MidLength + mid2endLength;
}

void SimpleTwoBoneIK::LateUpdate() {
    if (!HasSolverChain() || !upVec || !handle || !start || !mid || !end) return;
    ikStart->GetTransform().SetPosition(start->Position());
    SolveIK();
    Blend();
}

void SimpleTwoBoneIK::SolveIK() {
    engine::Transform& s = ikStart->GetTransform();
    engine::Transform& m = ikMid->GetTransform();
    engine::Transform& e = ikEnd->GetTransform();
    const engine::Vector3 handlePosition = handle->Position();

    // First aims the straight root at the handle with its up side towards the pole; the bend is
    // added afterwards.
    LookAt(s, handlePosition, upVec->Position() - s.Position());
    RotateSelf(s, startDefaultRotation);
    // The normal of the bending plane, taken after the aim because turning the root also moves e.
    // It serves as the hinge axis for the root and as the up direction for the middle joint.
    cross = engine::Vector3::Cross(upVec->Position() - s.Position(), e.Position() - s.Position());

    // Measured again on each solve in world units, so a change of scale since Start is taken into
    // account.
    start2MidLength = engine::Vector3::Distance(s.Position(), m.Position());
    mid2endLength = engine::Vector3::Distance(m.Position(), e.Position());
    totalLength = start2MidLength + mid2endLength;

    // Never fully straight, never folded onto the root.
    targetDistance = std::min(engine::Vector3::Distance(s.Position(), handlePosition), totalLength * 0.999f);
    // With a total length of 2, the distance used stays between 0.1 and 1.998.
    targetDistance = std::max(targetDistance, totalLength * 0.05f);

    const float a = start2MidLength;
    const float b = mid2endLength;
    const float d = targetDistance;
    if (d < kTinyLength || a < kTinyLength) {
        // A collapsed chain has no triangle to bend into.
        adjacent = 0.0f;
        angle = 0.0f;
    } else {
        // The law of cosines: adjacent is how far along the line to the target the middle joint
        // lies. Bones of 1 and 1 with a distance of 1 give 0.5, so the root opens by 60 degrees.
        adjacent = (d * d + a * a - b * b) / (2.0f * d);
        // With unequal bones a target closer than |a - b| puts adjacent / a outside [-1, 1].
        angle = std::acos(std::clamp(adjacent / a, -1.0f, 1.0f)) * kRadiansToDegrees;
    }
    // Pivoting on its own position turns the root without moving it, and carries the middle joint
    // out to the side.
    RotateAround(s, s.Position(), cross, -angle);

    // Must follow the root's turn, which has just moved this joint.
    LookAt(m, handlePosition, cross);
    RotateSelf(m, midDefaultRotation);
    if (endMatchesHandleRotation) {
        e.SetRotation(handle->Rotation());
        RotateSelf(e, endDefaultRotation);
    }
}

void SimpleTwoBoneIK::Blend() {
    const engine::Transform* parent = start->Parent();
    // The solver's root has another parent than the real start bone, so its world matrix is
    // brought into the space of the bone's parent before local values are mixed. Without a parent,
    // world space is already the local space.
    const engine::Matrix4x4 parentFromWorld =
        parent == nullptr ? engine::Matrix4x4::Identity() : parent->WorldToLocalMatrix();
    const engine::Matrix4x4 solved = parentFromWorld * ikStart->GetTransform().LocalToWorldMatrix();
    // A weight of 0 keeps the animated pose, 1 takes the solved one, and 0.25 moves a quarter of
    // the way.
    start->SetLocalPosition(LerpClamped(start->LocalPosition(), MatrixExtensions::ExtractPosition(solved), weight));
    start->SetLocalRotation(Lerp(start->LocalRotation(), MatrixExtensions::ExtractRotation(solved), weight));

    const engine::Transform& m = ikMid->GetTransform();
    // No change of space here: these solver joints hang under their solver parents, so their local
    // values are mixed directly with the bones' own.
    mid->SetLocalPosition(LerpClamped(mid->LocalPosition(), m.LocalPosition(), weight));
    mid->SetLocalRotation(Lerp(mid->LocalRotation(), m.LocalRotation(), weight));
    const engine::Transform& e = ikEnd->GetTransform();
    end->SetLocalPosition(LerpClamped(end->LocalPosition(), e.LocalPosition(), weight));
    end->SetLocalRotation(Lerp(end->LocalRotation(), e.LocalRotation(), weight));
}

}  // namespace kq::art
