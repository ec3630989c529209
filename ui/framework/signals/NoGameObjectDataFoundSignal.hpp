#pragma once
// The in-memory view-state storage held no saved values for a component of this type, so the
// views start from their live values.
#include <typeindex>
#include <typeinfo>

namespace qb::ui::framework {

class NoGameObjectDataFoundSignal {
public:
    explicit NoGameObjectDataFoundSignal(std::type_index type = std::type_index(typeid(void))) : Type(type) {}
    std::type_index Type;
};

}  // namespace qb::ui::framework
