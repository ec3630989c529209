/*
 * Checks which board cells are shown as the preview of a predicted shot. A test puts bubbles on
 * the fixture's board, builds a shot model and gives it to a HighlightSystemsManager made from a
 * list of system names. It does so either by a direct call or by a ShotPredictionSignal, whose
 * result comes back in a HighlightResolvedSignal. The systems run in the order of the list and a
 * later one can build on cells found before it, so the expected cells depend on that order. The
 * names must be registered and the shot signals declared before a manager is made, which the
 * fixture's constructor does.
 */
#include "level/highlighting/HighlightSystemsManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.hpp"
#include "board/components/BlastComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColorRemoverTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "level/highlighting/systems/MultiMatchingHighlightSystem.hpp"
#include "level/signals/LevelSignals.hpp"

namespace {

using engine::Vector2Int;
using kq::lib::bubbleshooter::EntityShotModel;
using kq::lib::bubbleshooter::highlighting::HighlightConfigurationError;
using kq::lib::bubbleshooter::highlighting::HighlightCoordinates;
using kq::lib::bubbleshooter::highlighting::HighlightSystemFactory;
using kq::lib::bubbleshooter::highlighting::HighlightSystemsConfiguration;
using kq::lib::bubbleshooter::highlighting::HighlightSystemsManager;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using leveltest::Board;
using leveltest::Bubble;
namespace components = kq::lib::rack::components;
namespace signals = kq::lib::bubbleshooter::signals;

const std::string kPrefix = "KQ.Lib.BubbleShooter.Highlighting.Systems.";
// The default set for a preview. The colour system stands before the blast system, which needs the
// cells the colour match found.
const std::vector<std::string> kAll = {"ColorBubbleHighlightSystem", "MultiMatchingHighlightSystem",
                                       "PopNeighbourColorBubblesHighlightSystem", "BlastHighlightSystem",
                                       "ClearScreenHighlightSystem", "DestroyColorHighlightSystem",
                                       "RecolorEntitiesHighlightSystem"};

HighlightSystemsConfiguration ConfigurationOf(const std::vector<std::string>& classes) {
    HighlightSystemsConfiguration configuration;
    for (const std::string& name : classes) {
        configuration.highlightSystemsSerialized.push_back(kPrefix + name);
    }
    return configuration;
}

// A null result becomes an empty list, so a test that must tell "none" from "empty" has to look at
// the pointer itself.
std::vector<Vector2Int> Cells(const HighlightCoordinates* data) {
    return data ? std::vector<Vector2Int>(data->begin(), data->end()) : std::vector<Vector2Int>{};
}

// Used where the set of cells matters and the order of the walk does not. The list is taken by
// value, so the caller's order is kept.
std::vector<Vector2Int> Sorted(std::vector<Vector2Int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The collided entity is passed just for the shots that act on the bubble they hit, the colour
// remover and the colour bomb.
EntityShotModel Shot(HexCellEntityPtr shotEntity, Vector2Int landing, HexCellEntityPtr collided = nullptr) {
    EntityShotModel shot;
    shot.ShotEntity = std::move(shotEntity);
    shot.CollidedEntity = std::move(collided);
    shot.LandingGridCoord = landing;
    return shot;
}

// Has no colour component of its own, which lets a test notice a temporary colour left behind by a
// preview.
HexCellEntityPtr MultiMatcher() {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<components::tags::MultiMatcherTag>();
    entity->AddComponent<components::MultiMatchComponent>();
    return entity;
}

// Returns the entity it was given, so the call can be nested inside Put.
HexCellEntityPtr With(HexCellEntityPtr entity, std::shared_ptr<components::IComponent> component) {
    entity->AddComponent(std::move(component));
    return entity;
}

class Highlights : public ::testing::Test {
protected:
    Highlights() : factory(board.grid) {
        kq::lib::bubbleshooter::highlighting::RegisterHighlightSystems(registry);
        signals::DeclareShotSignals(bus);
    }
    std::unique_ptr<HighlightSystemsManager> Manager(const std::vector<std::string>& classes = kAll) {
        return std::make_unique<HighlightSystemsManager>(bus, factory, ConfigurationOf(classes), registry);
    }
    std::vector<Vector2Int> Preview(const EntityShotModel& shot, const std::vector<std::string>& classes = kAll) {
        // The manager is a temporary that lives until the end of this statement. Cells copies the
        // coordinates before then, so the returned list does not depend on it.
        return Cells(Manager(classes)->TriggerHighlightSystems(shot));
    }

    Board board;
    kq::lib::registry::ClassRegistry registry;
    di::SignalBus bus;
    // The factory is built from board.grid, so it has to stay declared after the board.
    HighlightSystemFactory factory;
};

// Landing (2, 1) has (3, 0) and (2, 0) above it, (3, 0) first in ring order.
TEST_F(Highlights, ColourPreviewWithOneAndTwoNeighbours) {
    // One neighbour and the shot make two bubbles of a colour, which is no match, so the landing
    // cell alone is shown. The second neighbour makes three, and the matched cells then come
    // before the landing cell.
    board.Put({2, 0});
    EXPECT_EQ(Preview(Shot(Bubble(), {2, 1})), (std::vector<Vector2Int>{{2, 1}}));
    board.Put({3, 0});
    EXPECT_EQ(Preview(Shot(Bubble(), {2, 1})), (std::vector<Vector2Int>{{3, 0}, {2, 0}, {2, 1}}));
    // Another colour next to the landing cell is no match.
    EXPECT_EQ(Preview(Shot(Bubble(BubbleColor::Color2), {2, 1})), (std::vector<Vector2Int>{{2, 1}}));
}

TEST_F(Highlights, IsolatedTopRowLandingGivesNone) {
    // The manager has to stay alive in a variable: it is what answers the prediction signals fired
    // below.
    auto manager = Manager();
    std::vector<const HighlightCoordinates*> received;
    bus.Subscribe<signals::HighlightResolvedSignal>(&received, [&received](const signals::HighlightResolvedSignal& s) {
        received.push_back(s.HighlightingData);
    });
    bus.Fire(signals::ShotPredictionSignal{Shot(Bubble(), {2, 0})});
    ASSERT_EQ(received.size(), 1u);
    // The signal is sent even when there is nothing to show, with a null pointer in place of the
    // cells.
    EXPECT_EQ(received[0], nullptr);
    // With a bubble of another colour beside it the landing cell is shown.
    board.Put({3, 0}, Bubble(BubbleColor::Color2));
    bus.Fire(signals::ShotPredictionSignal{Shot(Bubble(), {2, 0})});
    // With at(), a missing second signal throws instead of reading past the end.
    EXPECT_EQ(Cells(received.at(1)), (std::vector<Vector2Int>{{2, 0}}));
}

// Landing (0, 1): (0, 0) and (1, 1) match; (1, 1) leads on to a fogged (2, 1) and beyond it (3, 1).
TEST_F(Highlights, FogStopsTheColourPreview) {
    board.Put({0, 0});
    board.Put({1, 1});
    board.Put({2, 1}, With(Bubble(), std::make_shared<components::FogOfWarComponent>()));
    board.Put({3, 1});
    EXPECT_EQ(Sorted(Preview(Shot(Bubble(), {0, 1}))), (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 1}}));
    // Lifting the fog opens two cells at once, since (3, 1) was clear all along but can be reached
    // just through (2, 1).
    board.grid.GetEntity(Vector2Int{2, 1})->RemoveComponent<components::FogOfWarComponent>();
    EXPECT_EQ(Sorted(Preview(Shot(Bubble(), {0, 1}))),
              (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(Highlights, MultiMatcherWithAndWithoutAColouredNeighbour) {
    const HexCellEntityPtr shot = MultiMatcher();
    // Without a coloured neighbour not even the landing cell is shown.
    EXPECT_TRUE(Preview(Shot(shot, {2, 1})).empty());
    board.Put({2, 0}, Bubble(BubbleColor::Color2));
    // One coloured neighbour is enough here, while a plain bubble with one matching neighbour
    // shows just its landing cell.
    EXPECT_EQ(Preview(Shot(shot, {2, 1})), (std::vector<Vector2Int>{{2, 0}, {2, 1}}));
    EXPECT_FALSE(shot->HasComponent<components::BubbleColorComponent>());

    // Stopping the walk early still takes the temporary colour off the shot.
    kq::lib::bubbleshooter::highlighting::systems::MultiMatchingHighlightSystem system(board.grid);
    HighlightCoordinates none;
    {
        // The cells are produced one at a time. Leaving this block after the first destroys the
        // walk halfway, so the colour must be removed by that destruction and not by a last step
        // of the walk.
        auto cells = system.Trigger(Shot(shot, {2, 1}), none);
        auto it = cells.begin();
        ASSERT_NE(it, std::default_sentinel);
        EXPECT_EQ(*it, (Vector2Int{2, 0}));
    }
    EXPECT_FALSE(shot->HasComponent<components::BubbleColorComponent>());
}

// The remover walks the screen bottom-up: exact colour only (no Rainbow), fog left out, a bubble that
// ignores colour shown, up to its count.
TEST_F(Highlights, ColourRemoverBottomRowsFirstWithoutRainbow) {
    // The target sets the colour to remove. It matches too, but lies in the top row and would be
    // the fourth cell, beyond a count of 3.
    const HexCellEntityPtr target = board.Put({0, 0}, Bubble(BubbleColor::Color3));
    board.Put({1, 2}, Bubble(BubbleColor::Color3));
    board.Put({0, 3}, With(Bubble(BubbleColor::Color3), std::make_shared<components::IgnoreColorComponent>()));
    board.Put({2, 4}, Bubble(BubbleColor::Color3));
    board.Put({3, 4}, Bubble(BubbleColor::Rainbow));
    board.Put({4, 4}, With(Bubble(BubbleColor::Color3), std::make_shared<components::FogOfWarComponent>()));
    auto remover = std::make_shared<HexCellEntity>();
    remover->AddComponent<components::tags::ColorRemoverTag>();
    remover->AddComponent<components::DestroyColorComponent>()->Count = 3;
    // Running this system alone keeps cells of the other systems out of the result.
    const std::vector<std::string> only = {"DestroyColorHighlightSystem"};
    EXPECT_EQ(Preview(Shot(remover, {0, 1}, target), only), (std::vector<Vector2Int>{{2, 4}, {0, 3}, {1, 2}}));
    // The count cuts the list from its end: (1, 2), the highest of the three rows shown, is the
    // one to go.
    remover->GetComponent<components::DestroyColorComponent>()->Count = 2;
    EXPECT_EQ(Preview(Shot(remover, {0, 1}, target), only), (std::vector<Vector2Int>{{2, 4}, {0, 3}}));
    // A fogged target shows nothing.
    target->AddComponent<components::FogOfWarComponent>();
    EXPECT_TRUE(Preview(Shot(remover, {0, 1}, target), only).empty());
}

TEST_F(Highlights, ColourBombShowsTwoRingsWithEmptyCellsAndTheHitCell) {
    const HexCellEntityPtr target = board.Put({2, 0});
    board.Put({3, 1}, Bubble(BubbleColor::Color4));
    auto bomb = std::make_shared<HexCellEntity>();
    bomb->AddComponent<components::tags::ColorBombTag>();
    bomb->AddComponent<components::TargetComponent>();
    bomb->AddComponent<components::RecolorComponent>()->Radius = 2;
    const auto cells = Preview(Shot(bomb, {2, 0}, target));
    ASSERT_FALSE(cells.empty());
    // The order is checked before sorting: the hit cell comes last.
    EXPECT_EQ(cells.back(), (Vector2Int{2, 0}));
    // Every in-board cell within 2 of (2, 0) on five columns.
    EXPECT_EQ(Sorted(cells), (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2},
                                                      {3, 0}, {3, 1}, {3, 2}, {4, 0}}));
}

// A matched bubble with blast offsets two cells from the landing: the blast preview sees it only when
// the colour preview ran before it.
TEST_F(Highlights, ConfiguredOrderChangesTheBlastPreview) {
    board.Put({2, 0});
    auto blast = std::make_shared<components::BlastComponent>();
    // The offsets are steps in cube coordinates from the bubble's own cell. The first one is
    // listed twice, yet its cell may appear once in the preview.
    blast->Offsets = std::make_shared<const components::BlastComponent::OffsetList>(
        components::BlastComponent::OffsetList{{-1, 1, 0}, {0, 1, -1}, {-1, 1, 0}});
    board.Put({1, 0}, With(Bubble(), blast));
    const auto origin = kq::lib::rack::HexGridUtils::ConvertToCubeCoordinates({1, 0});
    const Vector2Int blastA = kq::lib::rack::HexGridUtils::ConvertToOffsetCoordinates(origin + engine::Vector3Int{-1, 1, 0});
    const Vector2Int blastB = kq::lib::rack::HexGridUtils::ConvertToOffsetCoordinates(origin + engine::Vector3Int{0, 1, -1});

    const auto colourFirst = Preview(Shot(Bubble(), {2, 1}), {"ColorBubbleHighlightSystem", "BlastHighlightSystem"});
    EXPECT_EQ(colourFirst, (std::vector<Vector2Int>{{2, 0}, {1, 0}, {2, 1}, blastA, blastB}));
    // Run first, the blast system has no matched cells to look at, so it adds nothing and the
    // colour match alone remains.
    const auto blastFirst = Preview(Shot(Bubble(), {2, 1}), {"BlastHighlightSystem", "ColorBubbleHighlightSystem"});
    EXPECT_EQ(blastFirst, (std::vector<Vector2Int>{{2, 0}, {1, 0}, {2, 1}}));
}

TEST_F(Highlights, AKeptSignalSeesTheNextComputation) {
    auto manager = Manager();
    const HighlightCoordinates* kept = nullptr;
    bus.Subscribe<signals::HighlightResolvedSignal>(&kept, [&kept](const signals::HighlightResolvedSignal& s) {
        // Keeps the pointer of the first signal and ignores later ones, so a change in what it
        // shows comes from the list behind it.
        if (kept == nullptr) kept = s.HighlightingData;
    });
    board.Put({2, 0});
    bus.Fire(signals::ShotPredictionSignal{Shot(Bubble(), {2, 1})});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Cells(kept), (std::vector<Vector2Int>{{2, 1}}));
    bus.Fire(signals::ShotPredictionSignal{Shot(Bubble(), {3, 2})});
    // The manager refills the same list for each prediction. A receiver that needs the earlier
    // cells must copy them before the next one.
    EXPECT_EQ(Cells(kept), (std::vector<Vector2Int>{{3, 2}}));
}

TEST_F(Highlights, ConfigurationNamesOnlyHighlightSystems) {
    // This name can be found in the registry but is no highlight system, so it tests the check of
    // the kind, while NoSuchSystem tests the lookup.
    registry.RegisterName<components::BlastComponent>("KQ.Lib.Rack.Components.BlastComponent");
    for (const std::string& bad : {kPrefix + "NoSuchSystem", std::string("KQ.Lib.Rack.Components.BlastComponent")}) {
        HighlightSystemsConfiguration configuration;
        // A valid name comes first, so one bad entry has to reject the whole list.
        configuration.highlightSystemsSerialized = {kPrefix + "ColorBubbleHighlightSystem", bad};
        try {
            HighlightSystemsManager manager(bus, factory, configuration, registry);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const HighlightConfigurationError& error) {
            EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
        }
    }
    // A constructor that throws gets no destructor call, so a subscription made before the failure
    // would have stayed on the bus.
    EXPECT_EQ(bus.SubscriberCount<signals::ShotPredictionSignal>(), 0u);

    // The class list is written back as the names it was read from, with an assembly part ignored.
    HighlightSystemsConfiguration configuration;
    configuration.highlightSystemsSerialized = {kPrefix + "BlastHighlightSystem, Assembly-CSharp"};
    std::vector<kq::lib::registry::TypeId> types;
    for (const auto& type : configuration.HighlightSystems(registry)) {
        // An entry is an optional type, so it is checked before it is read.
        ASSERT_TRUE(type.has_value());
        types.push_back(*type);
    }
    configuration.SetHighlightSystems(types, registry);
    EXPECT_EQ(configuration.highlightSystemsSerialized, (std::vector<std::string>{kPrefix + "BlastHighlightSystem"}));
}

}  // namespace
