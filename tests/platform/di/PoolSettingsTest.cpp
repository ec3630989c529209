/*
 * Checks how a memory pool grows, what it keeps and when its hooks run. CountingPool numbers its
 * items in creation order and logs each hook call as text. The tests build it through
 * di::MakePool, spawn and return items, then compare counts, identities or the log. A table covers
 * the mixes of initial size, maximum size and expand method; the other two tests cover hook order
 * and refused calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/MemoryPool.hpp"

namespace {

struct Item {
    int serial = 0;
};

// Counts what the hooks saw: creations, spawns with their argument, returns.
class CountingPool final : public di::MemoryPool<Item, int> {
public:
    // The counter belongs to the test and is captured by reference, so it must outlive the pool.
    // The callback already runs during prefilling.
    CountingPool(di::MemoryPoolSettings settings, int& made)
        : MemoryPool([&made] { auto item = std::make_unique<Item>(); item->serial = ++made; return item; }, settings) {}
    std::vector<std::string> events;

protected:
    // C++ does not dispatch to this override while the base constructor runs, when events does not
    // exist yet either. Prefilled items still reach it in pools built by MakePool.
    void OnCreated(Item& item) override { events.push_back("made " + std::to_string(item.serial)); }
    void Reinitialize(int tag, Item& item) override {
        events.push_back("spawn " + std::to_string(item.serial) + " as " + std::to_string(tag));
    }
    void OnDespawned(Item& item) override { events.push_back("return " + std::to_string(item.serial)); }
};

using di::PoolExpandMethods;

TEST(PoolSettings, ExpandMethodsAndMaximumSizeDecideGrowthAndWhatIsKept) {
    struct Case {
        const char* name;
        // Given as initial size, maximum size and expand method.
        di::MemoryPoolSettings settings;
        int spawns;            // spawned in a row, then all returned
        int spawnedOk;         // how many spawns got an item
        std::size_t totalAfterSpawns;
        std::size_t keptAfterReturns;  // items the pool still holds once all came back
    };
    // Doubling reaches 5 items by 2, 4, 8, and from empty it goes 1, 2, 4. The maximum does not
    // stop growth; it limits how many free items are kept. With {1, 3} and six spawns the pool
    // grows to 6, then keeps 3 of the returned items and destroys the rest.
    const Case cases[] = {
        {"one at a time", {2, 100, PoolExpandMethods::OneAtATime}, 5, 5, 5, 5},
        {"doubling", {2, 100, PoolExpandMethods::Doubling}, 5, 5, 8, 8},
        {"doubling from empty", {0, 100, PoolExpandMethods::Doubling}, 3, 3, 4, 4},
        {"disabled refuses past its size", {2, 100, PoolExpandMethods::Disabled}, 5, 2, 2, 2},
        {"disabled and empty", {0, 100, PoolExpandMethods::Disabled}, 1, 0, 0, 0},
        {"max size destroys the surplus", {1, 3, PoolExpandMethods::OneAtATime}, 6, 6, 6, 3},
        {"max size under doubling", {1, 2, PoolExpandMethods::Doubling}, 3, 3, 4, 2},
        {"max size zero keeps nothing", {0, 0, PoolExpandMethods::OneAtATime}, 2, 2, 2, 0},
        {"negative initial size", {-4, 100, PoolExpandMethods::OneAtATime}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int made = 0;
        auto pool = di::MakePool<CountingPool>(c.settings, made);
        // A negative initial size counts as zero.
        EXPECT_EQ(pool->NumTotal(), static_cast<std::size_t>(std::max(c.settings.InitialSize, 0)));
        std::vector<Item*> out;
        for (int i = 0; i < c.spawns; ++i) {
            // TrySpawn reports a refusal with null, so disabled pools can be asked more often than
            // they can serve.
            if (Item* item = pool->TrySpawn(i)) out.push_back(item);
        }
        EXPECT_EQ(static_cast<int>(out.size()), c.spawnedOk);
        EXPECT_EQ(pool->NumTotal(), c.totalAfterSpawns);
        EXPECT_EQ(pool->NumActive(), out.size());
        // A return may destroy the item when enough free ones are kept, so the pointers in out are
        // not read after this loop.
        for (Item* item : out) pool->Despawn(*item);
        EXPECT_EQ(pool->NumTotal(), c.keptAfterReturns);
        EXPECT_EQ(pool->NumInactive(), c.keptAfterReturns);
        EXPECT_EQ(pool->NumActive(), 0u);
    }
}

TEST(PoolSettings, HooksSeeEveryItemFromPrefillOnAndTheSpawnArguments) {
    int made = 0;
    auto pool = di::MakePool<CountingPool>(di::MemoryPoolSettings{2, 100, PoolExpandMethods::OneAtATime}, made);
    Item& a = pool->Spawn(7);   // the last made is handed out first
    Item& b = pool->Spawn(8);
    Item& c = pool->Spawn(9);   // grows by one
    pool->Despawn(b);
    Item& again = pool->Spawn(10);
    // Item 1 was the one returned and no other is free, so it comes back without a new "made"
    // entry.
    EXPECT_EQ(&again, &b);
    EXPECT_EQ(pool->events, (std::vector<std::string>{"made 1", "made 2", "spawn 2 as 7", "spawn 1 as 8", "made 3",
                                                      "spawn 3 as 9", "return 1", "spawn 1 as 10"}));
    (void)a;
    (void)c;
}

TEST(PoolSettings, RefusedSpawnAndForeignReturnAreErrors) {
    int made = 0;
    auto pool = di::MakePool<CountingPool>(di::MemoryPoolSettings{1, 100, PoolExpandMethods::Disabled}, made);
    Item& only = pool->Spawn(1);
    EXPECT_THROW(pool->Spawn(2), di::InjectionError);
    Item stranger;
    EXPECT_THROW(pool->Despawn(stranger), di::InjectionError);
    pool->Despawn(only);
    // The item still exists, since the maximum of 100 keeps it, but it is no longer active.
    // Returning it twice is treated like returning a foreign item.
    EXPECT_THROW(pool->Despawn(only), di::InjectionError);  // already returned
    EXPECT_FALSE(pool->IsActive(only));
}

}  // namespace
