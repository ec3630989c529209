/*
 * Derives a power type's text forms: its name, and the localisation keys built from that name, so
 * renaming a case in TypeName changes both keys.
 */
#include "level/grulkpowers/GrulkPowerExtensions.hpp"

#include <algorithm>
#include <cctype>

namespace kq::qb::bubbleshooter::grulkpowers {
namespace {

// HorizontalBlast with "_name" gives "mg_grulk_power_horizontalblast_name"; word boundaries are
// lost in the lower-casing.
std::string LowerCaseKey(GrulkPowerType type, const char* suffix) {
    std::string name = TypeName(type);
    // Taking unsigned char matters because tolower is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "mg_grulk_power_" + name + suffix;
}

}  // namespace

std::string TypeName(GrulkPowerType type) {
    // Without a default case, an unlisted value such as 42 falls through to the number below.
    switch (type) {
        case GrulkPowerType::None: return "None";
        case GrulkPowerType::Fairy: return "Fairy";
        case GrulkPowerType::VerticalBlast: return "VerticalBlast";
        case GrulkPowerType::HorizontalBlast: return "HorizontalBlast";
        case GrulkPowerType::DiamondBlast: return "DiamondBlast";
        case GrulkPowerType::ClusterPop: return "ClusterPop";
        case GrulkPowerType::HazardHunter: return "HazardHunter";
        case GrulkPowerType::Linker: return "Linker";
    }
    // A value outside the enumeration is written as its number.
    return std::to_string(static_cast<int>(type));
}

std::string ToLocaName(GrulkPowerType type) { return LowerCaseKey(type, "_name"); }
std::string ToLocaDescription(GrulkPowerType type) { return LowerCaseKey(type, "_desc"); }

}  // namespace kq::qb::bubbleshooter::grulkpowers
