#pragma once
// Recycling store for the frames of lazy sequences. Frames are handed out in size classes; a freed
// frame goes onto its class's free list and is reused by the next frame of that class, so a loop that
// keeps making the same queries allocates nothing once it has run once. Board entities and their
// components take their blocks from the same store (rack::PoolAllocator). Under the address sanitizer
// a block on a free list is poisoned, so a stale pointer into it is caught as for freed memory.
#include <cstddef>
#include <cstdint>

namespace kq::lib::utils {

class GeneratorFramePool {
public:
    // A block of at least size bytes, aligned for any frame.
    static void* Allocate(std::size_t size);
    // Gives back a block from Allocate with the same size.
    static void Release(void* block, std::size_t size) noexcept;
    // Blocks taken from the heap (not from a free list) on this thread so far.
    static std::uint64_t HeapAllocations() noexcept;
};

}  // namespace kq::lib::utils
