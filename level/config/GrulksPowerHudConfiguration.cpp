/*
 * Both lookups scan a vector of records linearly and hand back a copy of the first record whose
 * key field equals the request, or nullopt.
 */
#include "level/config/GrulksPowerHudConfiguration.hpp"

#include <algorithm>

namespace kq::qb::bubbleshooter {
namespace {
// The field is a pointer to member, so one template serves both record types; it needs T to be
// copyable.
template <class T, class Key, class Field>
std::optional<T> FirstWith(const std::vector<T>& entries, Key key, Field field) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const T& e) { return e.*field == key; });
    if (it == entries.end()) return std::nullopt;
    return *it;
}
}  // namespace

std::optional<GrulksPowerHudColorSprites> GrulksPowerHudConfiguration::GetSpritesConfig(
    lib::rack::BubbleColor color) const {
    return FirstWith(chargeBarSprites, color, &GrulksPowerHudColorSprites::color);
}

std::optional<GrulksPowerHudIcon> GrulksPowerHudConfiguration::GetGrulkPowerIcon(
    grulkpowers::GrulkPowerType power) const {
    return FirstWith(grulkPowerIcons, power, &GrulksPowerHudIcon::grulkPower);
}

}  // namespace kq::qb::bubbleshooter
