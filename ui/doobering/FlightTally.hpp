#pragma once
// What a flight of `icons` icons worth `amount` in all has added after `arrived` of them: the
// integer floor(arrived x amount / icons), so the last icon adds exactly `amount` (icons of a
// fractional worth summed as floats fall short of it).
#include <cstdint>

namespace qb::ui::doobering {

constexpr int FlightTally(int amount, int icons, int arrived) {
    if (icons <= 0) return amount;
    if (arrived >= icons) return amount;
    return static_cast<int>(static_cast<std::int64_t>(arrived) * amount / icons);
}

}  // namespace qb::ui::doobering
