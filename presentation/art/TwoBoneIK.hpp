#pragma once
// An analytic two-bone solver on a chain of exactly three transforms (root, middle, end). It
// builds an aim basis from the root towards the end effector with the pole (up vector) on one
// side, solves the triangle of the two bone lengths and the target distance, lays the solution
// out as a nested chain of seven frame objects "go0" ... "go6" (object 1 the solved root, 4 the
// middle joint, 6 the end) and blends the bones towards them in world space by `_weight`.
// Runs after animation: LateUpdate, called by the frame's late hook.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Matrix4x4.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "presentation/art/TemplateReferences.hpp"
#include "presentation/art/Triangle.hpp"

namespace kq::art {

// Which bone axis points down the chain (first letter) and which to the pole side (second).
enum class solutionAlignment { xyup = 0, xzup = 1, yxup = 2, yzup = 3, zxup = 4, zyup = 5 };
// The handedness of the third axis: n x u (positive) or u x n (negative).
enum class solutionSign { positive = 0, negative = 1 };

class TwoBoneIK : public engine::Component {
public:
    static constexpr int kFrameCount = 7;

    std::vector<engine::ObjectRef<engine::Transform>> boneChain;
    engine::ObjectRef<engine::Transform> endEffector;
    engine::ObjectRef<engine::Transform> upVector;
    solutionAlignment solutionAxis = solutionAlignment::xyup;
    solutionSign sign = solutionSign::positive;
    float _weight = 0.0f;
    bool isIKValid = false;
    // Mirrored rigs: the chain axis and the bone offsets point the other way.
    bool mirror = false;
    float femurLength = 0.0f;
    float tibiaLength = 0.0f;
    float start2endDistance = 0.0f;
    Triangle rigid_tri;
    std::vector<engine::ObjectRef<engine::GameObject>> resultTransforms;

    TemplateReferences references;

    void setWeight(float weight) { _weight = weight; }
    // The aim frame: columns 0-2 the chain, pole and third axes placed by `solutionAxis`, column 3
    // the root position.
    engine::Matrix4x4 AimBasis(const engine::Transform& root, const engine::Transform& end,
                               const engine::Transform& up) const;
    // The triangle of two bones and a root-to-target distance (clamped to their sum).
    static Triangle SolveTwoBoneIK(float length1, float length2, float start2endDistance);
    // The seven frames of the solution; handle is not used.
    std::vector<engine::Matrix4x4> hierarchical_solve(const Triangle& solution, const engine::Matrix4x4& basis,
                                                      const engine::Transform* handle) const;
    void LateUpdate() override;

    // Creates the children "endEffector" and "upVector" and keeps the up vector beside the
    // middle joint with an IKUpVecPosition.
    void Reset();

protected:
    // A component made from a template gets its missing end effector and up vector here.
    void Awake() override;
    // With exactly three bones: measures them and creates the frame objects.
    void Start() override;
    void OnDestroy() override;

private:
    bool ChainAlive() const;
};

}  // namespace kq::art
