#pragma once
// Where the background manager's pieces come from: a copy of a section's template placed in the
// level scene.
#include <string>

#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class IBackgroundSectionFactory {
public:
    virtual ~IBackgroundSectionFactory() = default;
    // A new copy of the template named prefab at the world position, unrotated.
    virtual void InstantiateSection(const std::string& prefab, engine::Vector3 position) = 0;
};

}  // namespace kq::qb::bubbleshooter
