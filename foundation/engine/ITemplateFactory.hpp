#pragma once
// Instantiates templates with injection from a context; the asset factory implements it.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Template.hpp"

namespace kq::lib::utils {

class ITemplateFactory {
public:
    virtual ~ITemplateFactory() = default;
    // A new instance at the world position and rotation, as a child of parent (or a root).
    virtual engine::GameObject& Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                            engine::Quaternion rotation, engine::Transform* parent) = 0;
};

}  // namespace kq::lib::utils
