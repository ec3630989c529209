#pragma once
// Reaches a three-bone chain (start, mid, end) towards a handle, bending in the plane that the
// pole (upVec) gives, and blends the animated pose towards the solution by `weight`. The chain is
// solved on a private copy ("ikStart" > "ikMid" > "ikEnd" under this object) so the animation
// is never overwritten by anything but the blend. Runs after animation: LateUpdate, called by
// the frame's late hook.
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::art {

class IKGrounder;

class SimpleTwoBoneIK : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> start;
    engine::ObjectRef<engine::Transform> mid;
    engine::ObjectRef<engine::Transform> end;
    engine::ObjectRef<engine::Transform> upVec;
    engine::ObjectRef<engine::Transform> handle;
    bool endMatchesHandleRotation = false;
    // Applied after each aim, so that the aim axis lines up with the bone's own axis.
    engine::Vector3 startDefaultRotation{-90.0f, 180.0f, 0.0f};
    engine::Vector3 midDefaultRotation{0.0f, -90.0f, 270.0f};
    engine::Vector3 endDefaultRotation{0.0f, 0.0f, 0.0f};
    engine::ObjectRef<IKGrounder> weightDriver;
    float weight = 0.0f;

    // Working values of the last solve.
    float start2MidLength = 0.0f;
    float mid2endLength = 0.0f;
    float totalLength = 0.0f;
    float targetDistance = 0.0f;
    float adjacent = 0.0f;
    float angle = 0.0f;
    engine::Vector3 cross;

    engine::ObjectRef<engine::GameObject> ikStart;
    engine::ObjectRef<engine::GameObject> ikMid;
    engine::ObjectRef<engine::GameObject> ikEnd;

    // Objects a template names by path, resolved when the component wakes.
    TemplateReferences references;

    float Weight() const { return weight; }
    void SetWeight(float value) { weight = value; }

    // Aims the solver chain at the handle (the chain must exist).
    void SolveIK();
    // Once per frame after animation: follow the animated start, solve, blend.
    void LateUpdate() override;

    // Creates the solver chain "ikStart" > "ikMid" > "ikEnd" under this object.
    void Reset();
    // Registers with the weight driver, when there is one.
    void OnValidate();

protected:
    // A component made from a template gets its missing solver chain and its driver link here.
    void Awake() override;
    // Copies the chain's layout into the solver chain and measures the bones.
    void Start() override;

private:
    bool HasSolverChain() const { return ikStart && ikMid && ikEnd; }
    void Blend();
};

}  // namespace kq::art
