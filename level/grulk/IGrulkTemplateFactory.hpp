#pragma once
// Creates the character's model from its template asset, with injection; the asset factory
// serves it in the game.
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class IGrulkTemplateFactory {
public:
    virtual ~IGrulkTemplateFactory() = default;
    // A new instance of the template at the world position and rotation under parent (or a
    // root); null when there is no such template.
    virtual engine::GameObject* Instantiate(const std::string& assetName, engine::Vector3 position,
                                            engine::Quaternion rotation, engine::Transform* parent) = 0;
};

}  // namespace kq::qb::bubbleshooter
