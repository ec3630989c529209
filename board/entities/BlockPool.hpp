#pragma once
// Small blocks for board entities and their components. The simulated player copies the whole board
// for every shot it tries and drops the copy afterwards: thousands of small objects made and freed
// in bursts, which the general allocator answers slowly. Blocks of up to kLargestBlock bytes come
// from per-thread free lists, one per 16-byte size class, refilled from chunks that are kept for the
// life of the process. A block freed on another thread joins that thread's list.
#include <cstddef>
#include <new>

namespace kq::lib::rack {

class BlockPool {
public:
    static constexpr std::size_t kLargestBlock = 256;

    // A block of at least `bytes` (at most kLargestBlock), aligned for any object.
    static void* Allocate(std::size_t bytes);
    // Returns a block of `bytes` that Allocate gave.
    static void Release(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over BlockPool; arrays bigger than its blocks come from operator new.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes > BlockPool::kLargestBlock || alignof(T) > alignof(std::max_align_t)) {
            return static_cast<T*>(::operator new(bytes));
        }
        return static_cast<T*>(BlockPool::Allocate(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes > BlockPool::kLargestBlock || alignof(T) > alignof(std::max_align_t)) {
            ::operator delete(p);
        } else {
            BlockPool::Release(p, bytes);
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kq::lib::rack
