#pragma once
// Localisation keys and the dictionary comparer of the character powers.
#include <cstddef>
#include <string>

#include "board/GrulkPowerType.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

// The type's name ("HorizontalBlast"); a value outside the enumeration as its number.
std::string TypeName(GrulkPowerType type);
// "mg_grulk_power_" + the type's name in lower case + "_name".
std::string ToLocaName(GrulkPowerType type);
// "mg_grulk_power_" + the type's name in lower case + "_desc".
std::string ToLocaDescription(GrulkPowerType type);

// Equality and hash of power types as dictionary keys: equal values, the value as hash.
struct GrulkPowerTypeComparer {
    bool operator()(GrulkPowerType a, GrulkPowerType b) const { return a == b; }
    std::size_t operator()(GrulkPowerType type) const { return static_cast<std::size_t>(type); }
};

}  // namespace kq::qb::bubbleshooter::grulkpowers
