// The special bubbles and power-ups: bomb, colour bomb, colour remover, blast, clear visible rack,
// recolour and colour copier.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ResolutionFixture.hpp"
#include "board/components/BlastComponent.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/ClearScreenComponent.hpp"
#include "board/components/ColorCopyComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/systems/BlastSystem.hpp"
#include "board/systems/BombSystem.hpp"
#include "board/systems/ClearScreenSystem.hpp"
#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/RecolorEntitiesSystem.hpp"

namespace {

using namespace boardtest;
using namespace kq::lib::rack::components;
using Reports = std::vector<std::string>;
using kq::lib::rack::components::extensions::GetColor;

// The colours of the entities as sorted tokens, e.g. "1 2 2 R".
std::string SortedColours(const ResolvedEntities& entities) {
    // Each colour is read when this runs, so a call made inside a report handler captures the
    // colours of that moment, before a later rule can change them.
    std::vector<std::string> tokens;
    for (const auto& entity : entities) {
        const BubbleColor color = GetColor(entity);
        tokens.push_back(color == BubbleColor::Rainbow ? "R" : std::to_string(static_cast<int>(color)));
    }
    // Sorting makes the text independent of the order in which a rule visits its cells. Digits
    // sort before the letter R, so Rainbow comes last.
    std::sort(tokens.begin(), tokens.end());
    std::string text;
    for (const auto& token : tokens) text += (text.empty() ? "" : " ") + token;
    return text;
}

TEST(BombSystem, ResolvesItselfAndEveryColouredEntityInRangeSparingColourlessAndIgnored) {
    // Radius 1 around (1,1): (0,1) (1,0) (2,0) (2,1) (1,2) (2,2); the rest is out of range.
    PictureBoard board({"3 R 4 6", " 1 2 N", "I 5 X 3", " 6 . ."});
    // The bomb is the 2 at (1,1). Rainbow at (1,0) counts as coloured and is resolved, while the
    // colourless N at (2,1) stays although it is in range.
    board.At(1, 1)->AddComponent<BombComponent>()->Radius = 1;
    EXPECT_EQ(RunRule<systems::BombSystem>(board, {1, 1}).size(), 1u);
    // Picture() drops the indentation of odd rows and also shows the two empty rows below the four
    // given ones. (2,2) was resolved from the start, so only (1,0), (2,0), (0,1), (1,1) and (1,2)
    // change.
    EXPECT_EQ(board.Picture(), (std::vector<std::string>{"3 X X 6", "X X N", "I X X 3", "6 . .", ". . . .", ". . ."}));

    // An already resolved bomb is not reported again; what it reaches still is.
    PictureBoard resolvedBomb({"1 1", " X"});
    resolvedBomb.At(0, 1)->AddComponent<BombComponent>()->Radius = 1;
    EXPECT_EQ(RunRule<systems::BombSystem>(resolvedBomb, {0, 1}), (Reports{" 1,0 0,0"}));
    PictureBoard plain({"1 1", " 1"});
    EXPECT_TRUE(RunRule<systems::BombSystem>(plain, {0, 1}).empty()) << "no bomb component";
}

// The colour bomb carries both a recolour and a bomb of radius 2: the configured order of the
// active rules decides the colours its bomb report shows.
TEST(ColorBomb, TheActiveOrderDecidesTheColoursTheBombReportShows) {
    struct Case {
        std::vector<std::string> active;
        std::string bombColours;
        // True when the bomb runs first: the entities it resolved already carry
        // RackResolutionComponent when the recolour is reported, and the recolour does not skip
        // them.
        bool recolourReportHasResolvedEntities;
    };
    // The hit bubble is Color2 and radius 2 covers the whole board. With the recolour first, all
    // six entities in the bomb's report show 2; with the bomb first they still show 1, 2, 3, 4, 5
    // and R.
    const Case cases[] = {
        {{"RecolorEntitiesSystem", "BombSystem"}, "2 2 2 2 2 2", false},
        {{"BombSystem", "RecolorEntitiesSystem"}, "1 2 3 4 5 R", true},
    };
    for (const auto& c : cases) {
        ResolutionRig rig({"1 3 N", " 2 R", "4 I 5"}, 1);
        const HexCellEntityPtr hit = rig.board.At(0, 1);
        hit->AddComponent<RecolorComponent>()->Radius = 2;
        hit->AddComponent<BombComponent>()->Radius = 2;
        std::string bombColours;
        bool recolourSawResolved = false;
        // A local struct cannot use the enclosing function's local variables directly, so the
        // probe writes its findings through references to them.
        struct Probe {
            const registry::ClassRegistry& classes;
            std::string& bombColours;
            bool& recolourSawResolved;
            void On(registry::TypeId system, const ResolvedEntities& entities) {
                // One event carries the reports of both rules, so the type id is what tells them
                // apart.
                if (system == registry::TypeIdOf<systems::BombSystem>()) bombColours = SortedColours(entities);
                if (system == registry::TypeIdOf<systems::RecolorEntitiesSystem>()) {
                    for (const auto& e : entities) recolourSawResolved |= e->HasComponent<RackResolutionComponent>();
                }
            }
        } probe{rig.classes, bombColours, recolourSawResolved};
        auto& manager = rig.Build(c.active, {}, {});
        // The subscription must come before the trigger: the reports are raised while the
        // resolution runs, and the expectations below read the results straight after it.
        manager.SystemResolved().Subscribe(&probe, &Probe::On);
        manager.TriggerRackResolution(hit);
        EXPECT_EQ(bombColours, c.bombColours) << c.active[0];
        EXPECT_EQ(recolourSawResolved, c.recolourReportHasResolvedEntities) << c.active[0];
        // Either way every coloured entity in range is resolved but the colourless one and the one
        // ignoring colour (recoloured all the same), which then hangs from nothing and drops.
        EXPECT_EQ(rig.board.Picture(), (std::vector<std::string>{"X X N", "X X", "X X X", ". ."})) << c.active[0];
        // (1,2) is the bubble ignoring colour. The recolour reaches it in both orders, although
        // the bomb's report leaves it out.
        EXPECT_EQ(GetColor(rig.board.At(1, 2)), BubbleColor::Color2) << c.active[0];
    }
}

// Bottom-up board for the colour remover. Colour 5: (0,0) (2,0) (1,1) (0,2) (1,2) (0,3) (2,3);
// Rainbow: (0,1) (2,2); (1,1) row is " R 5 I" with I a Color1 bubble ignoring colour.
const std::vector<std::string> kRemoverBoard = {"5 1 5 2", " R 5 I", "5 5 R 1", " 5 . 5"};

// Matches are taken from the row with the highest y up to row 0, left to right within a row, until
// the count is reached. The hit entity gets no priority: hitting (3,2) reports (2,2) before it.
TEST(DestroyColorSystem, TakesMatchingOnScreenEntitiesLowestRowFirstUpToCount) {
    struct Case {
        const char* what;
        Vector2Int hit;
        int count;
        // Counted upwards from the lowest occupied row, not from the spare empty rows below it.
        // With 3, rows 3, 2 and 1 are on screen, so (0,0) and (2,0) are missing from the report.
        int rowsOnScreen;
        std::string report;  // empty: no report
    };
    const Case cases[] = {
        {"the power-up's count takes all, Rainbow too", {0, 3}, 500, 10, " 0,3 2,3 0,2 1,2 2,2 0,1 1,1 0,0 2,0"},
        {"count 3 takes the three lowest", {0, 3}, 3, 10, " 0,3 2,3 0,2"},
        {"count 0 still takes one", {0, 3}, 0, 10, " 0,3"},
        {"a negative count still takes one", {0, 3}, -4, 10, " 0,3"},
        {"rows above the screen are left", {0, 3}, 500, 3, " 0,3 2,3 0,2 1,2 2,2 0,1 1,1"},
        {"colour 1: Rainbow taken, the bubble ignoring colour never", {3, 2}, 500, 10, " 2,2 3,2 0,1 1,0"},
    };
    for (const auto& c : cases) {
        PictureBoard board(kRemoverBoard, 2, c.rowsOnScreen);
        // The hit entity carries the component and also supplies the colour to match: hitting
        // (0,3) searches for colour 5, hitting (3,2) for colour 1.
        board.At(c.hit.x, c.hit.y)->AddComponent<DestroyColorComponent>()->Count = c.count;
        EXPECT_EQ(RunRule<systems::DestroyColorSystem>(board, c.hit), (Reports{c.report})) << c.what;
    }
    // Two coloured bubbles are on screen and the count is ample, but a hit entity without a colour
    // gives nothing to match, so not even an empty report comes.
    PictureBoard colourless({"5 5", " N"});
    colourless.At(0, 1)->AddComponent<DestroyColorComponent>()->Count = 500;
    EXPECT_TRUE(RunRule<systems::DestroyColorSystem>(colourless, {0, 1}).empty()) << "hit entity without colour";
}

// The blast entity is the bubble at (1,2). Around it: a rotator (0,0), a resolved bubble (3,2), a
// Rainbow bubble (1,1), a colourless entity without tag (2,0), a durable bubble (3,0).
struct BlastBoard {
    BlastBoard() : board({"1 2 N 3", " 4 R 5", "6 1 2 X"}) {
        board.At(0, 0)->AddComponent<RotatorComponent>();
        auto durable = std::make_shared<HexCellEntity>();
        durable->AddComponent<tags::DurableBubbleTag>();
        // Replaces the Color3 bubble from the picture with an entity given only the durable tag,
        // so the tag filters can tell it from the coloured bubbles.
        board.grid.SetEntity(Vector2Int{3, 0}, durable);
        blastEntity = board.At(1, 2);
        auto blast = std::make_shared<BlastComponent>();
        BlastComponent::OffsetList offsets;
        for (Vector2Int target : {Vector2Int{2, 2}, Vector2Int{0, 0}, Vector2Int{3, 2}, Vector2Int{1, 3}, Vector2Int{1, 1},
                                  Vector2Int{2, 0}, Vector2Int{3, 0}}) {  // (1,3) is empty
            // Offsets are cube coordinates relative to the blast entity, so subtracting its
            // position turns a board cell into the offset that leads back to it. The hits are
            // reported in the order of this list.
            offsets.push_back(kq::lib::rack::HexGridUtils::ConvertToCubeCoordinates(target) - blastEntity->CubePosition());
        }
        offsets.push_back(Vector3Int{0, 10, -10});  // off the board
        // The list is const behind a shared pointer, so a test that needs other offsets assigns a
        // new list instead of editing this one.
        blast->Offsets = std::make_shared<const BlastComponent::OffsetList>(offsets);
        blastEntity->AddComponent(blast);
        blastEntity->AddComponent<TriggerOnResolutionComponent>();
    }
    PictureBoard board;
    HexCellEntityPtr blastEntity;
};

TEST(BlastSystem, HitsUnresolvedNonRotatorsAtItsOffsetsFilteredByExactTagAndReportsItselfFirst) {
    struct Case {
        const char* what;
        // Three states matter: nullopt adds no filter component, an empty vector adds one without
        // tags, and a filled vector limits the hits to the listed tags.
        std::optional<std::vector<registry::TypeId>> filter;
        std::string report;
    };
    // The rotator at (0,0), the resolved (3,2) and the empty (1,3) drop out in every case, leaving
    // (2,2), (1,1), (2,0) and (3,0) for the filter. The filter does not apply to the blast entity:
    // (1,2) is a coloured bubble, yet it still heads the report for durable bubbles only.
    const Case cases[] = {
        {"no filter: every kind but the rotator and the resolved", std::nullopt, " 1,2 2,2 1,1 2,0 3,0"},
        {"an empty filter allows every kind", std::vector<registry::TypeId>{}, " 1,2 2,2 1,1 2,0 3,0"},
        {"coloured bubbles only; no tag never matches", std::vector{registry::TypeIdOf<tags::ColoredBubbleTag>()},
         " 1,2 2,2 1,1"},
        {"durable bubbles only", std::vector{registry::TypeIdOf<tags::DurableBubbleTag>()}, " 1,2 3,0"},
    };
    for (const auto& c : cases) {
        BlastBoard blast;
        if (c.filter) {
            auto filter = blast.blastEntity->AddComponent<TagInteractionFilterComponent>();
            for (const auto& type : *c.filter) filter->Tags.Add(type);
        }
        EXPECT_EQ(RunRule<systems::BlastSystem>(blast.board, {1, 2}), (Reports{c.report})) << c.what;
        EXPECT_FALSE(blast.board.At(0, 0)->HasComponent<RackResolutionComponent>()) << c.what;
        EXPECT_FALSE(blast.blastEntity->HasComponent<RackResolutionComponent>()) << c.what << ": not marked by the blast";
        // The rule removes the trigger component that BlastBoard added, even though the entity
        // itself stays unresolved.
        EXPECT_FALSE(blast.blastEntity->HasComponent<TriggerOnResolutionComponent>()) << c.what;
    }
}

// The single offset leads off the board, so the report holds just the blast entity. An entity
// without a BlastComponent is a different case and gives no report at all.
TEST(BlastSystem, ReportsTheBlastEntityEvenWhenNothingIsHit) {
    BlastBoard blast;
    blast.blastEntity->GetComponent<BlastComponent>()->Offsets =
        std::make_shared<const BlastComponent::OffsetList>(BlastComponent::OffsetList{Vector3Int{0, 10, -10}});
    EXPECT_EQ(RunRule<systems::BlastSystem>(blast.board, {1, 2}), (Reports{" 1,2"}));
    PictureBoard plain({"1 1", " 1"});
    EXPECT_TRUE(RunRule<systems::BlastSystem>(plain, {0, 1}).empty()) << "no blast component";
}

// Unlike the blast, this rule does not spare rotators, so (0,2) is resolved, as is the entity at
// (0,3) that carries the component. Cells are reported from the top row down, the reverse of the
// colour remover.
TEST(ClearScreenSystem, ResolvesEveryUnresolvedOnScreenEntityOfEveryKind) {
    struct Case {
        int rowsOnScreen;
        std::string report;
        std::vector<std::string> picture;
    };
    // With 2 rows on screen only rows 2 and 3 are cleared; 10 is more than the board has, so
    // everything goes, the colourless N included. (1,2) was resolved beforehand and is therefore
    // in neither report.
    const Case cases[] = {
        {2, " 0,2 0,3", {"1 2", "N", "X X", "X", ". .", "."}},
        {10, " 0,0 1,0 0,1 0,2 0,3", {"X X", "X", "X X", "X", ". .", "."}},
    };
    for (const auto& c : cases) {
        PictureBoard board({"1 2", " N", "3 X", " 4"}, 2, c.rowsOnScreen);
        board.At(0, 2)->AddComponent<RotatorComponent>();
        board.At(0, 3)->AddComponent<ClearScreenComponent>();
        EXPECT_EQ(RunRule<systems::ClearScreenSystem>(board, {0, 3}), (Reports{c.report})) << c.rowsOnScreen;
        EXPECT_EQ(board.Picture(), c.picture) << c.rowsOnScreen;
    }
}

// The recolouring entity sits at (0,1); its ring walks (1,1), (1,0), (0,0). (1,0) is a resolved
// Color1 bubble, (1,1) a Color1 bubble ignoring colour.
TEST(RecolorEntitiesSystem, RecoloursEveryColouredEntityOfAnotherColourInItsRings) {
    struct Case {
        BubbleColor color;
        std::string report;  // empty: no report
    };
    // Entities that already have the target colour are left out: (0,0) for Color2, (1,1) and (1,0)
    // for Color1. Being resolved or ignoring colour is no exemption. Rainbow is a valid target,
    // while None and Random change nothing.
    const Case cases[] = {
        {BubbleColor::Color4, " 1,1 1,0 0,0"},
        {BubbleColor::Color2, " 1,1 1,0"},
        {BubbleColor::Color1, " 0,0"},
        {BubbleColor::Rainbow, " 1,1 1,0 0,0"},
        {BubbleColor::None, ""},
        {BubbleColor::Random, ""},
    };
    for (const auto& c : cases) {
        PictureBoard board({"2 X 3", " 5 I"}, 1);
        const HexCellEntityPtr recolouring = board.At(0, 1);
        recolouring->GetComponent<BubbleColorComponent>()->Color = c.color;
        recolouring->AddComponent<RecolorComponent>()->Radius = 1;
        const Reports reports = RunRule<systems::RecolorEntitiesSystem>(board, {0, 1});
        // Reports{} means that nothing was raised, whereas Reports{""} would mean one report
        // without entities, so an empty expectation has to be mapped explicitly.
        EXPECT_EQ(reports, c.report.empty() ? Reports{} : Reports{c.report}) << static_cast<int>(c.color);
        if (!c.report.empty()) {
            for (Vector2Int cell : {Vector2Int{0, 0}, Vector2Int{1, 0}, Vector2Int{1, 1}}) {
                EXPECT_EQ(GetColor(board.At(cell.x, cell.y)), c.color) << static_cast<int>(c.color);
            }
        }
        EXPECT_EQ(GetColor(board.At(2, 0)), BubbleColor::Color3) << "outside the rings";
    }
}

// The colour passes from the landed entity at (0,1) to the copier above it, which goes from Color1
// to Color3. (1,0) touches the landed bubble too, but without a ColorCopyComponent it stays
// Color2.
TEST(ColorCopySystem, ACopierTakesTheColourOnceAndEveryTriggerReports) {
    PictureBoard board({"1 2 .", " 3 ."});
    board.At(0, 0)->AddComponent<ColorCopyComponent>();
    const HexCellEntityPtr landed = board.At(0, 1);
    EXPECT_EQ(RunRule<systems::ColorCopySystem>(board, {0, 1}), (Reports{" 0,0"}));
    EXPECT_EQ(GetColor(board.At(0, 0)), BubbleColor::Color3);
    EXPECT_EQ(GetColor(board.At(1, 0)), BubbleColor::Color2) << "no copier";

    landed->GetComponent<BubbleColorComponent>()->Color = BubbleColor::Color4;  // the next shot
    EXPECT_EQ(RunRule<systems::ColorCopySystem>(board, {0, 1}), (Reports{""})) << "empty, but reported";
    EXPECT_EQ(GetColor(board.At(0, 0)), BubbleColor::Color3) << "keeps the first colour";

    // A landed entity that is resolved (X) or colourless (N) passes on no colour. X is a Color1
    // bubble, the same colour the copier starts with, so for X it is the empty report that shows
    // nothing was copied.
    for (const char* token : {"X", "N"}) {
        PictureBoard other({"1 2 .", std::string(" ") + token + " ."});
        other.At(0, 0)->AddComponent<ColorCopyComponent>();
        EXPECT_EQ(RunRule<systems::ColorCopySystem>(other, {0, 1}), (Reports{""})) << token;
        EXPECT_EQ(GetColor(other.At(0, 0)), BubbleColor::Color1) << token;
    }
}

}  // namespace
