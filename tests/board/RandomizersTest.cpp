// Colouring Random bubbles from the level's seed: golden boards, repeatability, the empty-colours fault.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "BoardFixture.hpp"
#include "LevelBoardFixture.hpp"
#include "board/components/Extensions.hpp"
#include "board/randomizers/ColorBubblesRandomizer.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"

using namespace kq::lib::rack;
using boardtest::Bubble;
using engine::Vector2Int;
using kq::qb::level::LevelDifficulty;
using kq::qb::level::LevelModel;
using C = BubbleColor;

namespace {

// A grid of 4 columns (odd rows 3) and 3 rows; every cell a Random bubble except those given.
struct RandomBoard {
    explicit RandomBoard(std::vector<std::pair<Vector2Int, BubbleColor>> fixed = {}) {
        // RackPosition is static and outlives a test, so it is reset before the grid is built;
        // otherwise a value left by another test would carry over.
        RackAnchors::RackPosition = {};
        // The argument is one less than the number of rows: 2 gives rows 0 to 2, and with 4, 3 and
        // 4 cells that makes the 11 bubbles counted in a later test.
        service.CreateHexGrid(2);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4 - row % 2; ++column) service.SetEntity(Vector2Int{column, row}, Bubble(C::Random));
        // Must follow the loop, as it replaces Random bubbles already placed.
        for (const auto& [cell, colour] : fixed) service.SetEntity(cell, Bubble(colour));
    }
    // Colours in grid order (rows top-down, left to right).
    std::vector<BubbleColor> Colours() {
        std::vector<BubbleColor> out;
        for (const auto& entity : service.GetAllEntities()) out.push_back(components::extensions::GetColor(entity));
        return out;
    }
    HexGridService service{boardtest::Configuration(4)};
};

LevelModel Level(std::vector<BubbleColor> colours) {
    LevelModel level;
    level.Id = "level_7";
    level.Name = "Seven";
    level.AvailableColors = std::move(colours);
    return level;
}

}  // namespace

TEST(SimpleColorBubblesRandomizer, GoldenBoardForSeedZero) {
    // Seed 0 draws Next(0, 6) as 4 4 4 3 1 3 5 2 5 1 ...; the fixed bubble at (1, 1) takes no draw.
    RandomBoard board({{Vector2Int{1, 1}, C::Color1}});
    boardtest::FixedSeedSource seeds(0);
    SimpleColorBubblesRandomizer randomizer(seeds, board.service);
    // Each draw is a zero-based index into this list: 4 gives Color5, 3 gives Color4, 1 gives
    // Color2. The fifth draw, 1, colours (0,1) and the sixth, 3, goes to (2,1), since (1,1)
    // between them is fixed.
    randomizer.Randomize(Level({C::Color1, C::Color2, C::Color3, C::Color4, C::Color5, C::Color6}), LevelDifficulty::Easy);
    EXPECT_EQ(board.Colours(), (std::vector<BubbleColor>{C::Color5, C::Color5, C::Color5, C::Color4,   // row 0
                                                         C::Color2, C::Color1, C::Color4,              // row 1
                                                         C::Color6, C::Color3, C::Color6, C::Color2}));  // row 2
    // One source serves the whole board. A new one per bubble would start from the same seed and
    // repeat its first number.
    EXPECT_EQ(seeds.created, 1);
}

TEST(ColorBubblesRandomizer, GoldenBoardForSeedSeven) {
    RandomBoard board;
    boardtest::FixedSeedSource seeds(7);
    ColorBubblesRandomizer randomizer(seeds, board.service);
    LevelModel level = Level({C::Color1, C::Color2, C::Color3});
    level.DifficultyModels.push_back({LevelDifficulty::Hard, 2, 3, {7}});
    randomizer.Randomize(level, LevelDifficulty::Hard);
    // The golden board rests on how the draws are spread over these three sources, so a change in
    // their number or order of use can change the colours even with the same seed.
    EXPECT_EQ(seeds.created, 3);
    const std::vector<BubbleColor> golden = board.Colours();
    // Palette [Color1, Color3, Color2] after the shuffle; the walk starts at (0, 2) with a cluster of
    // two, and (1, 2) then avoids its Color1 neighbours.
    EXPECT_EQ(golden, (std::vector<BubbleColor>{C::Color2, C::Color2, C::Color2, C::Color1,   // row 0
                                                C::Color1, C::Color3, C::Color2,              // row 1
                                                C::Color1, C::Color3, C::Color3, C::Color2}));  // row 2
    // The same seed over the same board repeats the colouring.
    RandomBoard again;
    // The repeat needs a fresh board as well as a fresh seed source: the first board has no Random
    // bubbles left to colour.
    boardtest::FixedSeedSource sameSeeds(7);
    ColorBubblesRandomizer(sameSeeds, again.service).Randomize(level, LevelDifficulty::Hard);
    EXPECT_EQ(again.Colours(), golden);
}

TEST(Randomizers, EveryRandomBubbleGetsAnAvailableColour) {
    for (int seed : {0, 1, 99, 123456}) {
        // Each randomizer needs its own board, because after the first run no Random bubble would
        // be left for the second. The level used here has no difficulty entries, which the
        // clustering one must cope with.
        RandomBoard simpleBoard, clusterBoard;
        boardtest::FixedSeedSource a(seed), b(seed);
        const LevelModel level = Level({C::Color2, C::Color6});
        SimpleColorBubblesRandomizer(a, simpleBoard.service).Randomize(level, LevelDifficulty::Medium);
        ColorBubblesRandomizer(b, clusterBoard.service).Randomize(level, LevelDifficulty::Medium);
        for (const auto& colours : {simpleBoard.Colours(), clusterBoard.Colours()}) {
            EXPECT_EQ(colours.size(), 11u);
            // A bubble left Random fails here too, since only the two listed colours pass.
            for (BubbleColor colour : colours) EXPECT_TRUE(colour == C::Color2 || colour == C::Color6) << seed;
        }
    }
}

TEST(Randomizers, RandomBubblesWithoutAvailableColoursFailNamingTheLevel) {
    for (int which = 0; which < 2; ++which) {
        RandomBoard board;
        boardtest::FixedSeedSource seeds(3);
        std::unique_ptr<IRackRandomizer> randomizer;
        if (which == 0) randomizer = std::make_unique<SimpleColorBubblesRandomizer>(seeds, board.service);
        else randomizer = std::make_unique<ColorBubblesRandomizer>(seeds, board.service);
        // Caught by hand so the message can be read. ADD_FAILURE records the failure without
        // throwing, so reaching it does not lead into the handler.
        try {
            randomizer->Randomize(Level({}), LevelDifficulty::Easy);
            ADD_FAILURE() << "no error for randomizer " << which;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("level_7"), std::string::npos);
        }
    }
    // A board without Random bubbles needs no colours.
    RandomBoard fixed({{Vector2Int{0, 0}, C::Color1}});
    // The board starts with ten Random bubbles beside the fixed one; recolouring all of them in
    // place leaves none, so the empty colour list is not needed.
    for (const auto& entity : fixed.service.GetAllEntities())
        entity->GetComponent<components::BubbleColorComponent>()->Color = C::Color3;
    boardtest::FixedSeedSource seeds(3);
    EXPECT_NO_THROW(SimpleColorBubblesRandomizer(seeds, fixed.service).Randomize(Level({}), LevelDifficulty::Easy));
}
