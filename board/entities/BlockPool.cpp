#include "board/entities/BlockPool.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned, so a use after free is still caught.
#define QB_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define QB_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define QB_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define QB_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace kq::lib::rack {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = BlockPool::kLargestBlock / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;
static_assert(kGranule % alignof(std::max_align_t) == 0);

// A free block holds the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

// Every chunk ever made: kept reachable for the life of the process (blocks of a thread that ended
// may still be in use), never freed.
void* NewChunk() {
    static std::mutex mutex;
    static auto* chunks = new std::vector<void*>();
    void* chunk = ::operator new(kChunkBytes);
    const std::lock_guard lock(mutex);
    chunks->push_back(chunk);
    return chunk;
}

struct ThreadPool {
    std::array<FreeBlock*, kClasses> free{};
    char* carve = nullptr;  // the unused rest of the newest chunk
    std::size_t carveLeft = 0;

    void* Take(std::size_t sizeClass) {
        if (FreeBlock* block = free[sizeClass]) {
            QB_POOL_UNPOISON(block, (sizeClass + 1) * kGranule);
            free[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = (sizeClass + 1) * kGranule;
        if (carveLeft < bytes) {
            // The rest of the old chunk is too small for this class: it goes to the lists it fits.
            while (carveLeft >= kGranule) {
                const std::size_t rest = ClassOf(std::min(carveLeft, BlockPool::kLargestBlock));
                Give(carve, rest);
                carve += (rest + 1) * kGranule;
                carveLeft -= (rest + 1) * kGranule;
            }
            carve = static_cast<char*>(NewChunk());
            carveLeft = kChunkBytes;
            QB_POOL_POISON(carve, kChunkBytes);
        }
        void* block = carve;
        carve += bytes;
        carveLeft -= bytes;
        QB_POOL_UNPOISON(block, bytes);
        return block;
    }

    void Give(void* memory, std::size_t sizeClass) noexcept {
        QB_POOL_UNPOISON(memory, sizeof(FreeBlock));
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = free[sizeClass];
        free[sizeClass] = block;
        // The link stays readable to the pool only: the rest of the block is poisoned.
        QB_POOL_POISON(static_cast<char*>(memory) + sizeof(FreeBlock), (sizeClass + 1) * kGranule - sizeof(FreeBlock));
    }
};

ThreadPool& Pool() {
    thread_local ThreadPool pool;
    return pool;
}

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    assert(bytes <= kLargestBlock);
    return Pool().Take(ClassOf(bytes));
}

void BlockPool::Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    Pool().Give(block, ClassOf(bytes));
}

}  // namespace kq::lib::rack
