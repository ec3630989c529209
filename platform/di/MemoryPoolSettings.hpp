#pragma once
// How a memory pool is sized: how many items it makes up front, how many returned items it keeps,
// and how it grows when a spawn finds none free. Configuration data reads it as {"InitialSize",
// "MaxSize", "ExpandMethod"} with the method as its integer (foundation/serialization/
// MemoryPoolSettingsRecord.hpp).
#include <cstdint>
#include <limits>

namespace di {

enum class PoolExpandMethods : int32_t {
    OneAtATime = 0,  // one new item per spawn that finds none free
    Doubling = 1,    // as many new items as the pool holds (one when it holds none)
    Disabled = 2,    // never grows: a spawn that finds none free is refused
};

struct MemoryPoolSettings {
    // Items made when the pool is filled; a negative size counts as 0.
    int InitialSize = 0;
    // The most returned items the pool keeps; an item returned beyond that is destroyed.
    int MaxSize = std::numeric_limits<int>::max();
    PoolExpandMethods ExpandMethod = PoolExpandMethods::OneAtATime;

    friend bool operator==(const MemoryPoolSettings&, const MemoryPoolSettings&) = default;
};

}  // namespace di
