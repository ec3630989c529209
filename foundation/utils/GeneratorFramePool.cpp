#include "foundation/utils/GeneratorFramePool.hpp"

#include <array>
#include <new>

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
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* next = head->next;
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
}

std::uint64_t GeneratorFramePool::HeapAllocations() noexcept { return ThisThreadStore().heapAllocations; }

}  // namespace kq::lib::utils
