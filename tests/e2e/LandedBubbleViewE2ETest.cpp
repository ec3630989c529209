// Every bubble on the board has a view the level's bubbles camera draws: on its cell, on a layer of
// the camera's mask, active, with its renderer on and on screen. Checked after every shot of plays
// whose shots mostly land without popping (two colours that never touch their own), under both
// presentations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
using kq::installers::LevelPresentation;

// What is wrong with the views of the board's bubbles now; empty when every one is drawn.
std::vector<std::string> UndrawnBubbles(di::Container& level) {
    std::vector<std::string> faults;
    const auto* rig = level.Resolve<kq::qb::bubbleshooter::CameraRigManager>().GetCameraRigView();
    const render::Camera* camera = rig != nullptr ? rig->Bubbles() : nullptr;
    // Without a camera there is no mask or projection to test against, so this single fault stands
    // in for the whole board.
    if (camera == nullptr) return {"no bubbles camera"};
    auto& grid = level.Resolve<kq::lib::rack::HexGridService>();
    auto& views = level.Resolve<kq::qb::bubbleshooter::IEntityViewManager>();
    const auto& facts = engine::Device::Facts();
    for (const auto& entity : grid.GetAllEntities()) {
        const auto cell = entity->OffsetPosition();
        const std::string name = "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
        engine::Transform* view = views.GetView(entity);
        // The remaining checks all read the view, so a bubble without one is reported once and
        // skipped. The later checks don't exclude each other: one bubble can add several faults.
        if (view == nullptr) {
            faults.push_back(name + " has no view");
            continue;
        }
        const engine::GameObject& object = view->GetGameObject();
        const engine::Vector3 at = grid.ConvertOffsetToWorldCoordinates(cell);
        // The small tolerance absorbs float rounding in the cell-to-world conversion.
        if (engine::Vector3::Distance(view->Position(), at) > 0.01f) faults.push_back(name + " is off its cell");
        // The mask holds one bit per layer number: layer 3 is drawn only if bit 8 (1 << 3) is set.
        if ((camera->CullingMask() & (1 << object.Layer())) == 0)
            faults.push_back(name + " is on layer " + std::to_string(object.Layer()) + ", which the camera does not draw");
        if (!object.ActiveInHierarchy()) faults.push_back(name + " is inactive");
        const auto* sprite = object.GetComponent<render::SpriteRenderer>();
        if (sprite == nullptr || !sprite->Enabled()) faults.push_back(name + " has no renderer on");
        // Screen y grows upwards in pixels, so a y at or beyond ScreenHeight is above the top
        // edge. A bubble at x = -5, y = 100 is reported below, while one at y = ScreenHeight + 10
        // is not.
        const engine::Vector3 screen = camera->WorldToScreenPoint(view->Position());
        const bool onScreen = screen.x >= 0.0f && screen.x <= static_cast<float>(facts.ScreenWidth) && screen.y >= 0.0f &&
                              screen.y <= static_cast<float>(facts.ScreenHeight);
        // Rows above the screen are legitimately off it; a bubble below the board's top is not.
        if (!onScreen && screen.y < static_cast<float>(facts.ScreenHeight)) faults.push_back(name + " is off screen");
    }
    return faults;
}

std::string NoPopLevel() {
    e2e::InlineLevel level{"no_pop", 1, {1, 2}, 6, {}};
    // The colours run 1, 2, 1, 2, 1 along row 0, so no two neighbours in the row match.
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({1 + x % 2, x, 0});
    level.rows = 4;
    return level.Json();
}

TEST(LandedBubbleViews, EveryBubbleOnTheBoardIsDrawnAfterEveryShot) {
    for (const LevelPresentation presentation : {LevelPresentation::Instant, LevelPresentation::Full}) {
        SCOPED_TRACE(presentation == LevelPresentation::Full ? "full" : "instant");
        e2e::GameProcess game;
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        int checks = 0;
        // Faults are gathered across the whole play and compared once at the end, so a failure
        // lists every one with the number of its check.
        std::vector<std::string> faults;
        std::size_t lastCount = 0;
        // The hook captures this iteration's locals by reference, so it must be removed before
        // they go out of scope.
        const auto hook = game.loop.AddHook([&] {
            di::Container* level =
                game.project->ContextOf(game.project->Scenes().GetSceneByName(autoplay::LevelPlaySession::SCENE_NAME));
            // The level context can be absent, so null is tested before the state is read. Other
            // states are skipped because bubbles may still be moving or popping there.
            if (level == nullptr || e2e::CurrentStateName(*level) != "UserInteractionState") return;
            std::size_t count = 0;
            for (const auto& entity : level->Resolve<kq::lib::rack::HexGridService>().GetAllEntities()) {
                (void)entity;
                ++count;
            }
            // The board is examined when its bubble count differs from the last one examined, not
            // on each waiting frame. Starting from 0, the first filled board counts as a change.
            if (count == lastCount) return;
            lastCount = count;
            ++checks;
            for (const auto& fault : UndrawnBubbles(*level)) faults.push_back("check " + std::to_string(checks) + ": " + fault);
        });
        autoplay::LevelPlayOptions options;
        options.presentation = presentation;
        const auto reports = e2e::PlayTask(game, e2e::BotConfiguration(), {NoPopLevel()}, e2e::Job("no_pop", 2, 1), {}, options);
        // Removed ahead of the assertions, since a failing ASSERT returns from the test at once.
        game.loop.RemoveHook(hook);
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].Plays.size(), 1u);
        EXPECT_GE(reports[0].Plays[0].Result.UsedBubbles, 3);
        // Guards against an empty pass: had the hook never examined a board, the fault list would
        // be empty too.
        EXPECT_GE(checks, 3) << "the board is checked before and after shots";
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
}

}  // namespace
