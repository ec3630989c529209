// The board's views against the board's model in the full presentation: scripted shots are played
// on small levels and one second of game time after every playback of the board replay (when the
// replay's last effects and its cleanup sweep are over) every entity on the board has its view and
// no other view is registered but the launcher's. A view left on screen for a bubble the model
// dropped is what a shot would bounce off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"
#include "presentation/views/EntityViewManager.hpp"
#include "tests/e2e/AutoplayLevels.hpp"
#include "tests/e2e/FullPresentationLevel.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace anim = kq::qb::bubbleshooter::animation;
using engine::Vector2Int;

// Game frames in one second of the fixed-step loop, and a few more: the cleanup sweep runs one
// second after a playback ends.
constexpr int kSecondAndABit = 66;

// How the registered views differ from the board's entities: the cells whose entity has no view,
// the names of the views under the board's root that belong to no entity on the board or in the
// launcher, and the registered and expected view counts.
struct ViewsAgainstBoard {
    std::vector<Vector2Int> withoutView;
    std::vector<std::string> leftBehind;
    std::size_t registered = 0;
    std::size_t expected = 0;

    bool Equal() const { return withoutView.empty() && leftBehind.empty() && registered == expected; }
    std::string Describe() const {
        std::string text = "registered " + std::to_string(registered) + ", expected " + std::to_string(expected);
        for (const auto& cell : withoutView)
            text += "; no view for (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
        for (const auto& name : leftBehind) text += "; left behind: " + name;
        return text;
    }
};

// The views of the board's root (and below) that are on screen and named as entity views.
void ActiveEntityViews(const engine::Transform& node, std::vector<const engine::Transform*>& found) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        const engine::Transform& child = node.GetChild(i);
        if (!child.GetGameObject().ActiveInHierarchy()) continue;
        if (child.GetGameObject().Name().rfind("Entity_", 0) == 0) found.push_back(&child);
        ActiveEntityViews(child, found);
    }
}

ViewsAgainstBoard CompareViews(di::Container& level) {
    ViewsAgainstBoard result;
    auto& views = level.Resolve<bs::IEntityViewManager>();
    auto* manager = dynamic_cast<bs::EntityViewManager*>(&views);
    std::unordered_set<const engine::Transform*> owned;
    for (const auto& entity : level.Resolve<kq::lib::rack::HexGridService>().GetAllEntities()) {
        if (!entity) continue;
        if (const auto* view = views.GetView(entity)) {
            owned.insert(view);
        } else {
            result.withoutView.push_back(entity->OffsetPosition());
        }
    }
    for (const auto& entity : level.Resolve<bs::HopperManager>().EntitiesInHopper()) {
        if (const auto* view = entity ? views.GetView(entity) : nullptr) owned.insert(view);
    }
    result.expected = owned.size();
    result.registered = manager != nullptr ? manager->ViewCount() : 0;
    if (const auto* root = level.Resolve<bs::IRackViewManager>().Transform()) {
        std::vector<const engine::Transform*> onScreen;
        ActiveEntityViews(*root, onScreen);
        for (const auto* view : onScreen) {
            if (!owned.contains(view)) result.leftBehind.push_back(view->GetGameObject().Name());
        }
    }
    return result;
}

std::size_t OnBoard(const kq::lib::rack::HexGridService& grid) {
    std::size_t count = 0;
    for (const auto& entity : grid.GetAllEntities()) count += entity ? 1 : 0;
    return count;
}

// Colours that never make three: every shot only sticks.
std::string StickingLevel() {
    e2e::InlineLevel level{"sticking", 1, {1, 2}, 4, {}};
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({1 + x % 2, x, 0});
    return level.Json();
}

// A level of the full presentation over the game's own packed content (its views, effects and
// replay configurations), the level given by the test.
struct FullLevel : e2e::FullPresentationLevel {
    FullLevel() : e2e::FullPresentationLevel({.packedRoot = QB_BINARY_DIR}) {}
};

struct ScriptedLevel {
    const char* name;
    std::string (*json)();
    std::vector<Vector2Int> shots;
    // Bubbles the shots take off the board at least (popped or dropped), so the check runs after
    // removals and not only on a board that grows.
    std::size_t removedAtLeast;
};

std::string EscortWay() { return e2e::FixtureLevelText("e2e_escort_way"); }
std::string Critter() { return e2e::FixtureLevelText("e2e_critter"); }
std::string OneShot() { return e2e::OneShotLevel(); }

// Pops, drops, plain sticking shots, a board cleared by one shot, an escort board whose rows go
// as the way opens, and a rescue.
const ScriptedLevel kScripted[] = {
    {"pop_and_drop", &e2e::HangingClusterLevel, {{0, 1}, {4, 2}, {2, 2}}, 5},
    {"sticking", &StickingLevel, {{0, 1}, {2, 1}, {4, 1}}, 0},
    {"one_shot", &OneShot, {{0, 0}}, 3},
    {"escort_way", &EscortWay, {{2, 3}}, 10},
    {"critter", &Critter, {{2, 2}}, 5},
};

TEST(BoardViewsE2E, OneSecondAfterEveryPlaybackOfScriptedLevelsTheBoardsViewsAreTheBoardsEntities) {
    for (const auto& scripted : kScripted) {
        SCOPED_TRACE(scripted.name);
        FullLevel run;
        run.Boot(scripted.json());
        ASSERT_NE(run.level, nullptr);
        {
            const auto atStart = CompareViews(*run.level);
            EXPECT_TRUE(atStart.Equal()) << "before the first shot: " << atStart.Describe();
        }
        auto& grid = run.level->Resolve<kq::lib::rack::HexGridService>();
        auto* entityViews = dynamic_cast<bs::EntityViewManager*>(&run.level->Resolve<bs::IEntityViewManager>());
        ASSERT_NE(entityViews, nullptr);
        // The board's kinds have views of their own in the game's content, not bare stand-ins.
        for (const auto& entity : grid.GetAllEntities()) {
            if (entity) {
                EXPECT_NE(entityViews->GetEntityView(entity), nullptr) << bs::EntityViewName(*entity);
            }
        }
        std::size_t removed = 0;
        int checked = 0;
        for (const auto& cell : scripted.shots) {
            const std::size_t before = OnBoard(grid);
            SCOPED_TRACE("shot at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")");
            if (!run.ShootAndWaitForPlayback(cell)) break;
            run.game.loop.RunFrames(kSecondAndABit);
            if (!run.LevelUp()) break;
            const auto after = CompareViews(*run.level);
            EXPECT_TRUE(after.Equal()) << after.Describe();
            ++checked;
            const std::size_t now = OnBoard(grid);
            removed += now < before ? before - now : 0;
        }
        EXPECT_GE(checked, 1) << "no playback was checked";
        EXPECT_GE(removed, scripted.removedAtLeast);
        EXPECT_GE(run.playbacks, checked);
        EXPECT_TRUE(run.game.restartReasons.empty());
    }
}

// The check itself: a bubble the model loses while its view stays (a rule that removed it and
// reported nothing), and one the model gains without a view, both show, named by their cells.
TEST(BoardViewsE2E, TheCheckNamesAViewLeftBehindAndAnEntityWithoutAView) {
    FullLevel run;
    run.Boot(e2e::HangingClusterLevel());
    ASSERT_NE(run.level, nullptr);
    ASSERT_TRUE(run.ShootAndWaitForPlayback({0, 1}));
    run.game.loop.RunFrames(kSecondAndABit);
    ASSERT_TRUE(CompareViews(*run.level).Equal()) << CompareViews(*run.level).Describe();

    auto& grid = run.level->Resolve<kq::lib::rack::HexGridService>();
    ASSERT_NE(grid.GetEntity(Vector2Int{4, 0}), nullptr);
    ASSERT_TRUE(grid.ClearCoordinate(Vector2Int{4, 0}));
    const auto dropped = CompareViews(*run.level);
    EXPECT_FALSE(dropped.Equal());
    EXPECT_EQ(dropped.registered, dropped.expected + 1);
    EXPECT_EQ(dropped.leftBehind, std::vector<std::string>{"Entity_(4, 0)"});
    EXPECT_TRUE(dropped.withoutView.empty());

    auto gained = std::make_shared<kq::lib::rack::HexCellEntity>();
    grid.SetEntity(Vector2Int{4, 0}, gained);
    const auto added = CompareViews(*run.level);
    EXPECT_FALSE(added.Equal());
    ASSERT_EQ(added.withoutView.size(), 1u);
    EXPECT_EQ(added.withoutView[0], (Vector2Int{4, 0}));
    grid.ClearCoordinate(Vector2Int{4, 0});
}

}  // namespace
