#include "foundation/utils/GeneratorFramePool.hpp"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QB_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define QB_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define QB_POISON(block, bytes) ((void)(block), (void)(bytes))
#define QB_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace kq::lib::utils {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB are recycled; larger ones use the heap

struct FreeBlock {
    FreeBlock* next;
};

// One store per thread, so no locking; everything in the game runs on the main thread anyway.
struct Store {
    std::array<FreeBlock*, kClassCount> heads{};
    std::uint64_t heapAllocations = 0;

    ~Store() {
        for (std::size_t cls = 0; cls < kClassCount; ++cls) {
            FreeBlock*& head = heads[cls];
            while (head != nullptr) {
                FreeBlock* next = head->next;
                QB_UNPOISON(head, (cls + 1) * kClassSize);
                ::operator delete(head);
                head = next;
            }
        }
    }
};

Store& ThisThreadStore() {
    thread_local Store store;
    return store;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize - 1; }

}  // namespace

void* GeneratorFramePool::Allocate(std::size_t size) {
    Store& store = ThisThreadStore();
    const std::size_t cls = ClassOf(size == 0 ? 1 : size);
    if (cls < kClassCount) {
        if (FreeBlock* block = store.heads[cls]) {
            QB_UNPOISON(block, (cls + 1) * kClassSize);
            store.heads[cls] = block->next;
            return block;
        }
        ++store.heapAllocations;
        return ::operator new((cls + 1) * kClassSize);
    }
    ++store.heapAllocations;
    return ::operator new(size);
}

void GeneratorFramePool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t cls = ClassOf(size == 0 ? 1 : size);
    if (cls >= kClassCount) {
        ::operator delete(block);
        return;
    }
    Store& store = ThisThreadStore();
    auto* free = static_cast<FreeBlock*>(block);
    free->next = store.heads[cls];
    store.heads[cls] = free;
    // Only the store reads the link; the rest of the block is out of bounds until it is handed out.
    QB_POISON(static_cast<char*>(block) + sizeof(FreeBlock), (cls + 1) * kClassSize - sizeof(FreeBlock));
}

std::uint64_t GeneratorFramePool::HeapAllocations() noexcept { return ThisThreadStore().heapAllocations; }

}  // namespace kq::lib::utils
