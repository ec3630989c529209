/*
 * Plays landings on boards drawn as text and compares the cells each rule reports, in order.
 * RunRule runs a rule on the entity at the given cell and returns its reports, an empty list
 * meaning that the rule stayed out. ColorMatchingSystem pops the landed bubble's group,
 * MultiMatchingSystem the groups of its neighbours' colours, and PopNeighbourColorBubblesSystem
 * the coloured neighbours themselves. Popping marks entities as resolved, so a board is built
 * afresh for each run. The comparer that lets colours serve as hash keys is checked last.
 */
#include <gtest/gtest.h>

#include <set>

#include "ResolutionFixture.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/MultiMatchingSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"
#include "board/utils/BubbleColorComparer.hpp"

namespace {

using namespace boardtest;
using Reports = std::vector<std::string>;
using kq::lib::rack::components::extensions::GetColor;

// Each report is the list of cells " x,y" in report order. The landed entity sits at (0,1), whose
// direct neighbours are walked right (1,1), upper right (1,0), upper left (0,0).
struct RuleCase {
    const char* what;
    // One string per row; odd rows start half a cell in and hold one cell fewer.
    std::vector<std::string> picture;
    Reports reports;
};

TEST(ColorMatchingSystem, GroupsOfThreePopLandedBubbleFirst) {
    // In the Rainbow case the walk goes from (0,1) to the Rainbow at (1,0) and through it to
    // (2,0), which does not touch the landed bubble; the 2 at (0,0) stays out.
    const RuleCase cases[] = {
        {"two of the colour touch: group of 3", {"1 1 2", " 1 ."}, {" 0,1 1,0 0,0"}},
        {"only one touches", {"1 2 2", " 1 ."}, {}},
        {"a Rainbow bubble joins and links", {"2 R 1", " 1 ."}, {" 0,1 1,0 2,0"}},
        {"a landed Rainbow searches only Rainbow", {"2 2 1", " R ."}, {}},
        {"a bubble ignoring colour does not count", {"1 I 2", " 1 ."}, {}},
        {"resolved bubbles are not left out", {"1 X 2", " 1 ."}, {" 0,1 1,0 0,0"}},
        {"the group reaches further than the neighbours", {"2 2 . .", " 1 . .", "1 . . .", " 1 . ."}, {" 0,1 0,2 0,3"}},
    };
    for (const auto& c : cases) {
        PictureBoard board(c.picture);
        EXPECT_EQ(RunRule<systems::ColorMatchingSystem>(board, {0, 1}), c.reports) << c.what;
    }
}

TEST(ColorMatchingSystem, ActsOnlyWithoutSourceOnUnresolvedColouredEntities) {
    {
        // Each board in this test changes one thing in a landing that would otherwise pop three,
        // so an empty report has a single cause.
        PictureBoard board({"1 1 2", " 1 ."});
        EXPECT_TRUE(RunRule<systems::ColorMatchingSystem>(board, {0, 1}, board.At(0, 0)).empty()) << "source given";
    }
    {
        PictureBoard board({"1 1 2", " X ."});
        // A resolved bubble still counts as a member of another's group, but starts none itself.
        EXPECT_TRUE(RunRule<systems::ColorMatchingSystem>(board, {0, 1}).empty()) << "already resolved";
    }
    {
        PictureBoard board({"1 1 2", " N ."});
        EXPECT_TRUE(RunRule<systems::ColorMatchingSystem>(board, {0, 1}).empty()) << "no colour";
    }
}

TEST(ColorMatchingSystem, TheGroupIsProducedOneEntityAtATime) {
    PictureBoard board({"1 1 1", " 1 ."});
    auto group = systems::ColorMatchingSystem::BFSColoredNeighbours(&board.grid, board.At(0, 1), BubbleColor::Color1);
    auto it = group.begin();
    EXPECT_EQ(*it, board.At(0, 1));
    board.grid.ClearCoordinate(Vector2Int{0, 0});  // not reached yet, so never seen
    std::vector<Vector2Int> rest;
    for (++it; it != group.end(); ++it) rest.push_back((*it)->OffsetPosition());
    // Neighbours are read when the walk resumes, so a change to the board in between changes the
    // rest of the group: without the clearing, (0,0) would follow (1,0).
    EXPECT_EQ(rest, (std::vector<Vector2Int>{{1, 0}, {2, 0}}));
}

TEST(ColorMatchingSystem, ALargeGroupHoldsEachEntityOnceAndAnEntityInTwoCellsCountsOnce) {
    // 11 x 8 bubbles of one colour: the search's record of examined entities grows several times.
    std::vector<std::string> picture;
    for (int row = 0; row < 8; ++row) picture.push_back(row % 2 == 0 ? "1 1 1 1 1 1 1 1 1 1 1" : " 1 1 1 1 1 1 1 1 1 1");
    PictureBoard board(picture);
    std::set<const HexCellEntity*> seen;
    std::size_t walked = 0;
    for (const HexCellEntityPtr& member :
         systems::ColorMatchingSystem::BFSColoredNeighbours(&board.grid, board.At(0, 0), BubbleColor::Color1)) {
        seen.insert(member.get());
        ++walked;
    }
    // Four even rows of 11 and four odd rows of 10 make 84.
    EXPECT_EQ(walked, 84u);
    EXPECT_EQ(seen.size(), 84u);

    // One entity in both upper neighbours of the root is one member.
    PictureBoard twice({"1 1 .", " 1 ."});
    // The walk remembers entities, not cells, so the bubble now in both (1,0) and (0,0) counts
    // once beside the root.
    twice.grid.SetEntity(Vector2Int{0, 0}, twice.At(1, 0));
    std::size_t members = 0;
    for (const HexCellEntityPtr& member :
         systems::ColorMatchingSystem::BFSColoredNeighbours(&twice.grid, twice.At(0, 1), BubbleColor::Color1)) {
        members += member != nullptr ? 1 : 0;
    }
    EXPECT_EQ(members, 2u);
}

TEST(MultiMatchingSystem, PopsEachNeighbourColourGroupOfTwoAndAlwaysItself) {
    // The rule counts itself in, so a single coloured neighbour is enough. In the first case it
    // takes Color2 for (1,1), then Color1 for (1,0) and (0,0), and both groups arrive in one
    // report that names it once.
    const RuleCase cases[] = {
        {"a Color1 pair and a lone Color2 bubble", {"1 1 .", " M 2"}, {" 0,1 1,1 1,0 0,0"}},
        {"no coloured neighbour: itself alone", {"N . .", " M ."}, {" 0,1"}},
        {"a neighbour ignoring colour lends it but does not match", {"I . .", " M ."}, {" 0,1"}},
        {"a Rainbow neighbour first searches Rainbow only", {"1 R .", " M ."}, {" 0,1 1,0 0,0"}},
        {"a connected group of the colour pops whole, breadth first", {"1 1 1", " M ."}, {" 0,1 1,0 0,0 2,0"}},
    };
    for (const auto& c : cases) {
        PictureBoard board(c.picture);
        EXPECT_EQ(RunRule<systems::MultiMatchingSystem>(board, {0, 1}), c.reports) << c.what;
        EXPECT_TRUE(board.At(0, 1)->HasComponent<RackResolutionComponent>()) << c.what;
    }
}

TEST(MultiMatchingSystem, KeepsTheLastColourItTookAndFiresOnce) {
    PictureBoard board({"2 R .", " M ."});  // ring order: upper right (R) before upper left (2)
    EXPECT_EQ(RunRule<systems::MultiMatchingSystem>(board, {0, 1}, nullptr, 2), (Reports{" 0,1 1,0 0,0"}));
    // It takes Rainbow from (1,0) first and Color2 from (0,0) after that, so Color2 stays.
    EXPECT_EQ(GetColor(board.At(0, 1)), BubbleColor::Color2);
}

TEST(PopNeighbourColorBubblesSystem, PopsItselfAndColouredNeighboursOnlyTheFirstTime) {
    const RuleCase cases[] = {
        {"blockers and ignoring bubbles stay", {"1 I 2", " P N"}, {" 0,1 0,0"}},
        {"an already resolved popper reports only its neighbours", {"1 1 2", " P ."}, {" 0,1 1,0 0,0"}},
    };
    for (const auto& c : cases) {
        PictureBoard board(c.picture);
        EXPECT_EQ(RunRule<systems::PopNeighbourColorBubblesSystem>(board, {0, 1}, nullptr, 2), c.reports) << c.what;
    }
    PictureBoard board({"1 1 2", " P ."});
    // Being resolved beforehand only drops the popper's own cell; its neighbours still pop, unlike
    // ColorMatchingSystem, which does nothing for a resolved landing.
    board.At(0, 1)->AddComponent<RackResolutionComponent>();
    EXPECT_EQ(RunRule<systems::PopNeighbourColorBubblesSystem>(board, {0, 1}), (Reports{" 1,0 0,0"}));
}

TEST(BubbleColorComparer, EqualByValueHashedByValue) {
    using kq::lib::rack::utils::BubbleColorComparer;
    const struct {
        BubbleColor x, y;
        bool equal;
    } cases[] = {
        {BubbleColor::Color1, BubbleColor::Color1, true},
        {BubbleColor::Rainbow, BubbleColor::Color2, false},
        {BubbleColor::Random, BubbleColor::None, false},
    };
    // Equality is strict here: Rainbow joining other colours is a matter of the search, not of
    // this comparer.
    for (const auto& c : cases) EXPECT_EQ(BubbleColorComparer::Equals(c.x, c.y), c.equal);
    EXPECT_EQ(BubbleColorComparer::GetHashCode(BubbleColor::Random), -1);
    EXPECT_EQ(BubbleColorComparer::GetHashCode(BubbleColor::Rainbow), 7);
    // One class fills both the hash and the equality parameter, so equal colours must hash alike
    // for the two increments to meet in one entry.
    std::unordered_map<BubbleColor, int, BubbleColorComparer, BubbleColorComparer> counts;
    ++counts[BubbleColor::Color4];
    ++counts[BubbleColor::Color4];
    EXPECT_EQ(counts.at(BubbleColor::Color4), 2);
}

}  // namespace
