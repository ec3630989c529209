#pragma once
// A standard allocator over the thread's recycling store of small blocks (the one lazy sequences take
// their frames from). The simulated player copies the whole board for every shot it tries and drops
// the copy afterwards: thousands of small objects made and freed in bursts, which the store answers
// from its free lists once it has seen the first copy.
#include <cstddef>

#include "foundation/utils/GeneratorFramePool.hpp"

namespace kq::lib::rack {

template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(utils::GeneratorFramePool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { utils::GeneratorFramePool::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kq::lib::rack
