#pragma once
// Shows or hides every object of a list.
#include <vector>

#include "platform/engine/GameObject.hpp"

namespace qb::ui::extensions {

inline void SetActive(const std::vector<engine::GameObject*>& objects, bool active) {
    for (auto* object : objects)
        if (object != nullptr) object->SetActive(active);
}

}  // namespace qb::ui::extensions
