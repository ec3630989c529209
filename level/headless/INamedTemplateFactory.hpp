#pragma once
// Instantiates a template asset by name, with injection; the asset factory serves it in the game.
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class INamedTemplateFactory {
public:
    virtual ~INamedTemplateFactory() = default;
    // A new instance at the world position and rotation under parent (or a root of the active
    // scene); null when there is no template of that name.
    virtual engine::GameObject* Instantiate(const std::string& assetName, engine::Vector3 position,
                                            engine::Quaternion rotation, engine::Transform* parent) = 0;
    // A new instance under parent (or a root of the active scene) at the template's own local place.
    // Factories that know no template places (test stand-ins) put it at the parent's origin.
    virtual engine::GameObject* InstantiateUnder(const std::string& assetName, engine::Transform* parent) {
        const engine::Vector3 origin = parent == nullptr ? engine::Vector3{} : parent->Position();
        return Instantiate(assetName, origin, parent == nullptr ? engine::Quaternion::Identity() : parent->Rotation(), parent);
    }
};

}  // namespace kq::qb::bubbleshooter
