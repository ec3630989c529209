/*
 * Bends a chain of three bones so that its end reaches for a target, with a third point setting
 * the plane of the bend. Awake fills in the links, Start measures the bones and builds the nested
 * frame objects, and LateUpdate solves anew on each call. A solve goes from AimBasis through
 * SolveTwoBoneIK to hierarchical_solve, whose matrices become local poses of the frames; nesting
 * multiplies them, and the bones are blended towards the result. LateUpdate does nothing until
 * Start has found a complete chain.
 */
#include "presentation/art/TwoBoneIK.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/SceneManager.hpp"
#include "presentation/art/IKUpVecPosition.hpp"
#include "presentation/art/MatrixExtensions.hpp"
#include "presentation/art/RigMath.hpp"

namespace kq::art {

namespace {
// Pi as the solver takes it: the float value of pi, widened.
constexpr double kPi = 3.1415927410125732;
// Below this a length counts as zero: no angle can be taken from it.
constexpr float kTinyLength = 0.00001f;

struct Layout {
    std::array<int, 3> slot;  // the column of n, u and t
    int chainAxis;            // the column of n
    int bendAxis;             // the column of t: the axis the joints turn about
};

// With xyup, yzup and zxup a positive sign gives right-handed columns; with xzup, yxup and zyup a
// negative sign does. For xzup, n goes to column 0, u to column 2 and t to column 1.
Layout LayoutOf(solutionAlignment alignment) {
    switch (alignment) {
        case solutionAlignment::xyup: return {{0, 1, 2}, 0, 2};
        case solutionAlignment::xzup: return {{0, 2, 1}, 0, 1};
        case solutionAlignment::yxup: return {{1, 0, 2}, 1, 2};
        case solutionAlignment::yzup: return {{1, 2, 0}, 1, 0};
        case solutionAlignment::zxup: return {{2, 0, 1}, 2, 1};
        case solutionAlignment::zyup: return {{2, 1, 0}, 2, 0};
    }
    return {{0, 1, 2}, 0, 2};
}

// The identity turned by the angle about one axis (right-handed).
engine::Matrix4x4 RotationAbout(int axis, float cosine, float sine) {
    engine::Matrix4x4 m = engine::Matrix4x4::Identity();
    // p and q follow the axis in cyclic order, which keeps the turn right-handed: axis 1 gives p =
    // 2 and q = 0, so a positive angle turns z towards x.
    const int p = (axis + 1) % 3;
    const int q = (axis + 2) % 3;
    m(p, p) = cosine;
    m(p, q) = -sine;
    m(q, p) = sine;
    m(q, q) = cosine;
    return m;
}

engine::Matrix4x4 TranslationAlong(int axis, float length) {
    engine::Matrix4x4 m = engine::Matrix4x4::Identity();
    m(axis, 3) = length;
    return m;
}

// Rounding, or lengths that form no triangle, can push a cosine past 1, and std::acos would then
// return NaN.
float ClampedCosine(float value) { return std::clamp(value, -1.0f, 1.0f); }
}  // namespace

bool TwoBoneIK::ChainAlive() const {
    return boneChain.size() == 3 && std::all_of(boneChain.begin(), boneChain.end(), [](const auto& b) { return b.Get() != nullptr; });
}

void TwoBoneIK::Awake() {
    // Resolved before Reset, which passes boneChain on to the pole's component as it stands at
    // that moment.
    references.Resolve(GetTransform());
    // One missing link is enough to replace both, including one that was set.
    if (!endEffector || !upVector) Reset();
}

void TwoBoneIK::Reset() {
    engine::SceneManager& scenes = GetGameObject().Manager();
    engine::GameObject& effector = scenes.CreateObject("endEffector", GetTransform());
    engine::GameObject& pole = scenes.CreateObject("upVector", GetTransform());
    endEffector = engine::ObjectRef<engine::Transform>(effector.GetTransform());
    upVector = engine::ObjectRef<engine::Transform>(pole.GetTransform());
    // The pole follows the bend of this chain.
    pole.AddComponent<IKUpVecPosition>().boneChain = boneChain;
}

void TwoBoneIK::Start() {
    if (!ChainAlive()) return;
    // The local position gives a bone length only when each bone hangs directly from the one
    // before. The lengths are taken once and not measured again in LateUpdate.
    femurLength = boneChain[1]->LocalPosition().Magnitude();
    tibiaLength = boneChain[2]->LocalPosition().Magnitude();
    engine::SceneManager& scenes = GetGameObject().Manager();
    resultTransforms.clear();
    engine::GameObject* previous = nullptr;
    for (int i = 0; i < kFrameCount; ++i) {
        const std::string name = "go" + std::to_string(i);
        engine::GameObject& frame = previous == nullptr ? scenes.CreateObject(name, GetGameObject().GetScene())
                                                        : scenes.CreateObject(name, previous->GetTransform());
        resultTransforms.push_back(frame.Ref());
        previous = &frame;
    }
    isIKValid = true;
}

void TwoBoneIK::OnDestroy() {
    // The frame chain hangs from a scene root of its own: it ends with the solver.
    if (!resultTransforms.empty()) {
        engine::GameObject* first = resultTransforms.front().Get();
        if (first != nullptr && !first->DestroyRequested()) first->Manager().Destroy(*first);
    }
}

engine::Matrix4x4 TwoBoneIK::AimBasis(const engine::Transform& root, const engine::Transform& end,
                                      const engine::Transform& up) const {
    const engine::Vector3 rootPosition = root.Position();
    engine::Vector3 n = (end.Position() - rootPosition).Normalized();
    // hierarchical_solve negates the bone offsets under the same flag, so the two signs cancel and
    // the chain still reaches towards the target.
    if (mirror) n = -n;
    const engine::Vector3 k = up.Position() - end.Position();
    // u is the part of k at right angles to n, negated, so it points away from the up vector. Root
    // (0,0,0), end (5,0,0) and up (2,3,0) give k = (-3,3,0), a dot product of -3 and u = (0,-1,0).
    const engine::Vector3 u = (n * engine::Vector3::Dot(k, n) - k).Normalized();
    const engine::Vector3 t =
        (sign == solutionSign::positive ? engine::Vector3::Cross(n, u) : engine::Vector3::Cross(u, n)).Normalized();

    const Layout layout = LayoutOf(solutionAxis);
    engine::Matrix4x4 basis;
    basis.SetColumn(layout.slot[0], engine::Vector4(n, 0.0f));
    basis.SetColumn(layout.slot[1], engine::Vector4(u, 0.0f));
    basis.SetColumn(layout.slot[2], engine::Vector4(t, 0.0f));
    basis.SetColumn(3, engine::Vector4(rootPosition, 1.0f));
    return basis;
}

// Applies the law of cosines twice and takes alpha from the angle sum. Lengths 3 and 4 at distance
// 5 give cos_beta = (9 + 25 - 16) / 30 = 0.6 and cos_gamma = 0, a right angle at the middle joint.
// At distance 10 the clamp makes d 7 and cos_gamma -1, a straight chain.
Triangle TwoBoneIK::SolveTwoBoneIK(float length1, float length2, float distance) {
    Triangle tri;
    const float a = length1;
    const float b = length2;
    const float d = std::min(distance, a + b);
    tri.a = a;
    tri.b = b;
    tri.c = d;
    // A bone or a distance of zero leaves no triangle: the root angle is then a right angle and
    // the middle joint folds flat, rather than a division by zero.
    tri.cos_beta = (a < kTinyLength || d < kTinyLength) ? 0.0f : ClampedCosine((a * a + d * d - b * b) / (2.0f * a * d));
    tri.beta = std::acos(static_cast<double>(tri.cos_beta));
    tri.sin_beta = static_cast<float>(std::sin(tri.beta));
    tri.cos_gamma = (a < kTinyLength || b < kTinyLength || d < kTinyLength)
                        ? 1.0f
                        : ClampedCosine((a * a + b * b - d * d) / (2.0f * a * b));
    tri.gamma = std::acos(static_cast<double>(tri.cos_gamma));
    tri.sin_gamma = static_cast<float>(std::sin(tri.gamma));
    tri.alpha = kPi - tri.beta - tri.gamma;
    tri.sin_alpha = static_cast<float>(std::sin(tri.alpha));
    tri.cos_alpha = static_cast<float>(std::cos(tri.alpha));
    return tri;
}

// The middle joint has to turn by gamma - pi, split evenly over frames 3 and 4: a right angle at
// the joint gives two turns of -45 degrees. Frame 4 is the first to carry the full turn, which is
// why LateUpdate reads the middle bone from it.
std::vector<engine::Matrix4x4> TwoBoneIK::hierarchical_solve(const Triangle& solution, const engine::Matrix4x4& basis,
                                                             const engine::Transform* /*handle*/) const {
    const Layout layout = LayoutOf(solutionAxis);
    const float direction = mirror ? -1.0f : 1.0f;
    const double halfBend = (solution.gamma - kPi) / 2.0;
    const float cosHalf = static_cast<float>(std::cos(halfBend));
    const float sinHalf = static_cast<float>(std::sin(halfBend));
    return {
        basis,
        RotationAbout(layout.bendAxis, solution.cos_beta, solution.sin_beta),
        TranslationAlong(layout.chainAxis, direction * solution.a),
        RotationAbout(layout.bendAxis, cosHalf, sinHalf),
        RotationAbout(layout.bendAxis, cosHalf, sinHalf),
        TranslationAlong(layout.chainAxis, direction * solution.b),
        engine::Matrix4x4::Identity(),
    };
}

void TwoBoneIK::LateUpdate() {
    if (!isIKValid || !ChainAlive() || !endEffector || !upVector) return;
    if (std::any_of(resultTransforms.begin(), resultTransforms.end(), [](const auto& r) { return !r; })) return;
    engine::Transform& root = *boneChain[0];
    engine::Transform& middle = *boneChain[1];
    engine::Transform& last = *boneChain[2];

    const engine::Matrix4x4 basis = AimBasis(root, *endEffector, *upVector);
    start2endDistance = engine::Vector3::Distance(root.Position(), endEffector->Position());
    rigid_tri = SolveTwoBoneIK(femurLength, tibiaLength, start2endDistance);
    const std::vector<engine::Matrix4x4> frames = hierarchical_solve(rigid_tri, basis, endEffector.Get());

    const size_t count = std::min(frames.size(), resultTransforms.size());
    for (size_t i = 0; i < count; ++i) {
        engine::Transform& frame = resultTransforms[i]->GetTransform();
        frame.SetLocalRotation(MatrixExtensions::ExtractRotation(frames[i]));
        frame.SetLocalPosition(MatrixExtensions::ExtractPosition(frames[i]));
    }

    const engine::Transform& solvedRoot = resultTransforms[1]->GetTransform();
    const engine::Transform& solvedMiddle = resultTransforms[4]->GetTransform();
    const engine::Transform& solvedEnd = resultTransforms[6]->GetTransform();
    // Written from the root down, because moving a bone carries its children along and would
    // disturb a pose set on them earlier. At _weight 0 each blend stays at the bone's current
    // pose.
    root.SetRotation(Lerp(root.Rotation(), solvedRoot.Rotation(), _weight));
    root.SetPosition(LerpClamped(root.Position(), solvedRoot.Position(), _weight));
    middle.SetRotation(Lerp(middle.Rotation(), solvedMiddle.Rotation(), _weight));
    middle.SetPosition(LerpClamped(middle.Position(), solvedMiddle.Position(), _weight));
    last.SetPosition(LerpClamped(last.Position(), solvedEnd.Position(), _weight));
    // The end bone takes its rotation from the end effector itself; the solve supplies only its
    // position.
    last.SetRotation(Lerp(last.Rotation(), endEffector->Rotation(), _weight));
}

}  // namespace kq::art
