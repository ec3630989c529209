#pragma once
// Keeps its object (a pole) beside the middle joint of a three-transform chain, `offset` along
// the direction the chain bends. Runs after animation: LateUpdate, called by the frame's late hook.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::art {

class IKUpVecPosition : public engine::Component {
public:
    std::vector<engine::ObjectRef<engine::Transform>> boneChain;
    float offset = 0.0f;

    TemplateReferences references;

    // Moves the object; a chain that is not three live transforms, or has collapsed to a
    // point, leaves it where it is.
    void LateUpdate() override;

protected:
    void Awake() override { references.Resolve(GetTransform()); }
};

}  // namespace kq::art
