/*
 * Picks a charge cost by village level, clamping a level outside the table to the nearest end.
 */
#include "level/config/PowerChargerConfiguration.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

std::optional<int> BubblesToChargeAt(const std::vector<int>& table, int villageLevel) {
    if (table.empty()) return std::nullopt;
    if (villageLevel < 0) {
        engine::Log::Warning(lib::Format("Village level {0} is below 0; the first charge entry is used.", villageLevel));
        return table.front();
    }
    // Negative levels have already returned, so the cast cannot wrap. With 3 entries, level 2
    // still reads the table directly and level 3 ends up here.
    if (static_cast<std::size_t>(villageLevel) >= table.size()) {
        engine::Log::Warning(lib::Format("Village level {0} is past bubblesToChargeByLevel ({1} entries); the last entry is used.",
                                         villageLevel, static_cast<int>(table.size())));
        return table.back();
    }
    return table[static_cast<std::size_t>(villageLevel)];
}

}  // namespace kq::qb::bubbleshooter
