/*
 * Checks that lists can be borrowed from the pool while an earlier one is still out, and that the
 * end of a lease hands its list back empty but with its memory kept.
 */
#include "board/resolution/ResolvedEntitiesPool.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kq::lib::rack::HexCellEntity;
using kq::lib::rack::systems::ResolvedEntitiesPool;

TEST(ResolvedEntitiesPool, NestedLeasesGetTheirOwnListsAndEveryListReturnsEmptyHoldingNothing) {
    ResolvedEntitiesPool pool;
    auto entity = std::make_shared<HexCellEntity>();
    {
        auto outer = pool.Borrow();
        outer->push_back(entity);
        {
            auto inner = pool.Borrow();  // a re-entrant call while the outer list is out
            EXPECT_TRUE(inner->empty());
            inner->push_back(entity);
            EXPECT_NE(inner->data(), outer->data());
        }
        EXPECT_EQ(outer->size(), 1u) << "the inner lease left the outer list alone";
    }
    // Each list held a copy of the pointer; a count of 1 means only the local variable is left.
    EXPECT_EQ(entity.use_count(), 1) << "the pool keeps no entity alive between calls";

    auto again = pool.Borrow();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 1u) << "a returned list keeps its room";
}

}  // namespace
