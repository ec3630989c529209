#pragma once
// When a counting entity acts: its counter is above 0 and a multiple of its limit. A limit of 0
// never acts (and is never divided by); -1 acts on every count above 0.
#include <cstdint>

#include "board/components/CounterComponent.hpp"

namespace kq::lib::rack::systems {

class CounterSchedule {
public:
    static constexpr bool IsDue(std::int32_t current, std::int32_t limit) {
        return current > 0 && limit != 0 && current % limit == 0;
    }
    static bool IsDue(const components::CounterComponent& counter) { return IsDue(counter.Current, counter.Limit); }
};

}  // namespace kq::lib::rack::systems
