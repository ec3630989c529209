// The recycling store of small blocks that board entities and their components share with lazy
// sequences: blocks of every size class are aligned, never overlap while held, are given out again
// once returned, may be returned by another thread than the one that took them, and serve the
// board's allocator.
#include "board/entities/PoolAllocator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using BlockPool = kq::lib::utils::GeneratorFramePool;
using kq::lib::rack::PoolAllocator;

struct Held {
    unsigned char* block;
    std::size_t bytes;
};

TEST(RecyclingStore, HeldBlocksAreAlignedAndApartAndReturnedOnesComeBack) {
    // Many blocks of sizes across several classes.
    std::vector<Held> held;
    for (int round = 0; round < 40; ++round) {
        for (std::size_t bytes : {1u, 8u, 16u, 17u, 24u, 48u, 100u, 128u, 200u, 255u, 256u}) {
            auto* block = static_cast<unsigned char*>(BlockPool::Allocate(bytes));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
            std::memset(block, static_cast<int>(held.size() & 0xff), bytes);
            held.push_back({block, bytes});
        }
    }
    // Every block still holds its own pattern: none was given out twice or overlaps another.
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto expected = static_cast<unsigned char>(i & 0xff);
        EXPECT_TRUE(std::all_of(held[i].block, held[i].block + held[i].bytes,
                                [expected](unsigned char b) { return b == expected; }))
            << "block " << i << " of " << held[i].bytes << " bytes was overwritten";
    }
    std::vector<Held> sorted = held;
    std::sort(sorted.begin(), sorted.end(), [](const Held& a, const Held& b) { return a.block < b.block; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        EXPECT_LE(sorted[i - 1].block + sorted[i - 1].bytes, sorted[i].block) << "blocks overlap";
    }

    // A returned block is the next one of its size class.
    const Held returned = held[5];
    BlockPool::Release(returned.block, returned.bytes);
    EXPECT_EQ(BlockPool::Allocate(returned.bytes), returned.block);
    for (const Held& h : held) BlockPool::Release(h.block, h.bytes);
}

TEST(RecyclingStore, ABlockTakenOnOneThreadMayBeReturnedOnAnother) {
    std::vector<void*> taken;
    std::thread maker([&taken] {
        for (int i = 0; i < 500; ++i) taken.push_back(BlockPool::Allocate(64));
    });
    maker.join();
    for (void* block : taken) BlockPool::Release(block, 64);
    // They serve this thread now.
    std::vector<void*> again;
    for (int i = 0; i < 500; ++i) again.push_back(BlockPool::Allocate(64));
    std::sort(taken.begin(), taken.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, taken);
    for (void* block : again) BlockPool::Release(block, 64);
}

TEST(RecyclingStore, TheAllocatorServesSharedObjectsAndContainersOfAnySize) {
    struct Counted {
        explicit Counted(int& count) : live(count) { ++live; }
        ~Counted() { --live; }
        int& live;
        double payload[4] = {1, 2, 3, 4};
    };
    int live = 0;
    {
        std::vector<std::shared_ptr<Counted>> objects;
        for (int i = 0; i < 300; ++i) objects.push_back(std::allocate_shared<Counted>(PoolAllocator<Counted>(), live));
        EXPECT_EQ(live, 300);
        // A container grows past the store's largest block and on to operator new.
        std::vector<int, PoolAllocator<int>> numbers;
        for (int i = 0; i < 1000; ++i) numbers.push_back(i);
        EXPECT_EQ(numbers[999], 999);
        EXPECT_EQ(numbers[0], 0);
        EXPECT_EQ(objects[299]->payload[3], 4.0);
    }
    EXPECT_EQ(live, 0) << "every object was destroyed";
}

}  // namespace

namespace {

// Under the address sanitizer a block on a free list is poisoned: a stale pointer into it is caught
// like one into freed heap memory.
TEST(RecyclingStoreDeathTest, TouchingAReturnedBlockIsCaughtUnderTheAddressSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build poisons returned blocks";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(BlockPool::Allocate(64));
            BlockPool::Release(const_cast<char*>(block), 64);
            block[40] = 1;
        },
        "use-after-poison");
#endif
}

}  // namespace
