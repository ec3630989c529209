// The level screen's HUD as the board's effects reach it: the points flights aim at on either kind
// of canvas, the charge bar's and top bar's answers through the level's interfaces, and the
// charge bar served from a level container.
#include <gtest/gtest.h>

#include <cmath>

#include "level/config/PowerChargerConfiguration.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level_ui/canvas/LevelScreenHudTargets.hpp"
#include "level_ui/chargebar/ChargeBarController.hpp"
#include "level_ui/hud/HudWorldPoint.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/level_ui/LevelScreenFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace lu = kq::qb::level_ui;

struct Scene {
    Scene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        // The main camera: perspective, 20 units in front of the board plane, looking along +z.
        auto& eye = scenes.CreateObject("Main");
        eye.GetTransform().SetPosition({1.0f, 2.0f, -20.0f});
        main = &eye.AddComponent<render::Camera>();
        main->SetOrthographic(false);
        main->SetPixelSize(540, 960);
        auto& other = scenes.CreateObject("CanvasCamera");
        canvasCamera = &other.AddComponent<render::Camera>();
        canvasCamera->SetPixelSize(540, 960);
    }
    engine::GameObject& HudObject(ui::RenderMode mode, engine::Vector3 position) {
        auto& root = scenes.CreateObject("Canvas");
        auto& canvas = root.AddComponent<ui::Canvas>();
        canvas.renderMode = mode;
        if (mode == ui::RenderMode::ScreenSpaceCamera) canvas.SetWorldCamera(canvasCamera);
        auto& object = scenes.CreateObject("Counter", root.GetTransform());
        object.AddComponent<ui::RectTransform>();
        object.GetTransform().SetPosition(position);
        return object;
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    render::Camera* main = nullptr;
    render::Camera* canvasCamera = nullptr;
};

TEST(HudWorldPoint, AnOverlayPointBecomesTheBoardPointUnderItAndACameraCanvasPointKeepsItsCamera) {
    Scene s;
    ASSERT_EQ(render::Camera::Main(), s.main);
    // An overlay canvas's units are screen pixels: the flight's end is the board point the main
    // camera shows at that pixel.
    for (const engine::Vector3 pixel : {engine::Vector3{270.0f, 480.0f, 0.0f}, engine::Vector3{40.0f, 900.0f, 0.0f},
                                        engine::Vector3{500.0f, 60.0f, 0.0f}}) {
        const lu::HudWorldPoint point = lu::HudWorldPointOf(s.HudObject(ui::RenderMode::ScreenSpaceOverlay, pixel).GetTransform());
        EXPECT_EQ(point.canvasCamera, nullptr);
        EXPECT_NEAR(point.position.z, 0.0f, 1e-3f);
        const engine::Vector3 seen = s.main->WorldToScreenPoint(point.position);
        EXPECT_NEAR(seen.x, pixel.x, 0.5f) << pixel.x << "," << pixel.y;
        EXPECT_NEAR(seen.y, pixel.y, 0.5f) << pixel.x << "," << pixel.y;
    }
    // A camera canvas: the world point and its camera, for the effect to project.
    const engine::Vector3 world{3.0f, -4.0f, 5.0f};
    const lu::HudWorldPoint onCamera = lu::HudWorldPointOf(s.HudObject(ui::RenderMode::ScreenSpaceCamera, world).GetTransform());
    EXPECT_EQ(onCamera.canvasCamera, s.canvasCamera);
    EXPECT_EQ(onCamera.position, world);
    // Outside any canvas: a world point already.
    auto& loose = s.scenes.CreateObject("Loose");
    loose.GetTransform().SetPosition(world);
    const lu::HudWorldPoint alone = lu::HudWorldPointOf(loose.GetTransform());
    EXPECT_EQ(alone.canvasCamera, nullptr);
    EXPECT_EQ(alone.position, world);
}

TEST(HudTargets, TheChargeBarAnswersTheBoardsFlightsThroughTheLevelInterface) {
    Scene s;
    auto& root = s.HudObject(ui::RenderMode::ScreenSpaceCamera, {0.0f, 0.0f, 0.0f});
    auto& view = root.AddComponent<lu::ChargeBarView>();
    auto& target = s.scenes.CreateObject("Target", root.GetTransform());
    target.GetTransform().SetPosition({7.0f, 8.0f, 0.0f});
    view.chargeBubbleTarget = &target.GetTransform();
    auto& controller = root.AddComponent<lu::ChargeBarController>();
    controller.chargeBarView = &view;
    int hits = 0;
    controller.onChargeBarVfxHit.AddListener([&hits] { ++hits; });
    bs::IChargeBarVfxTarget& bar = controller;
    EXPECT_EQ(bar.ChargeTargetPosition(), (engine::Vector3{7.0f, 8.0f, 0.0f}));
    EXPECT_EQ(bar.ChargeTargetCamera(), s.canvasCamera);
    // The bar moves while a flight runs: the next read follows it.
    target.GetTransform().SetPosition({-2.0f, 8.0f, 0.0f});
    EXPECT_EQ(bar.ChargeTargetPosition(), (engine::Vector3{-2.0f, 8.0f, 0.0f}));
    bar.OnChargeBarVfxHit();
    bar.OnChargeBarVfxHit();
    EXPECT_EQ(hits, 2);
}

class Village final : public bs::IVillageLevelSource {
public:
    int Level() const override { return 1; }
};

// The charge bar made in a level container: its maximum is the village level's entry of the bound
// table, and with no table bound it stays empty with its buttons off.
TEST(HudTargets, TheChargeBarTakesItsMaximumFromTheLevelContainer) {
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "table bound" : "no table");
        di::Container level;  // outlives the scene, as a level's container outlives its objects
        Scene s;
        level.Bus().DeclareSignal<kq::qb::level::ChargesUpdateSignal>();
        level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::BubbleHitRackSignal>();
        level.Bus().DeclareSignal<kq::qb::level::GrulkPowerExtraChargeBuySignal>();
        level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::UserInteractionStateEnter>();
        level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::UserInteractionStateLeave>();
        Village village;
        level.Bind<bs::IVillageLevelSource>().FromInstance(village);
        bs::PowerChargerConfiguration charger;
        charger.bubblesToChargeByLevel = {10, 20, 30};
        if (bound) level.Bind<bs::PowerChargerConfiguration>().FromInstance(charger);
        auto& root = s.scenes.CreateObject("ChargeBar");
        auto& view = root.AddComponent<lu::ChargeBarView>();
        view.chargeLabel = &s.scenes.CreateObject("Label", root.GetTransform()).AddComponent<ui::Label>();
        view.activatePanelButton = &s.scenes.CreateObject("Use", root.GetTransform()).AddComponent<ui::Button>();
        auto& controller = root.AddComponent<lu::ChargeBarController>();
        controller.chargeBarView = &view;
        level.InjectInto(controller);
        s.loop.RunFrame();
        EXPECT_EQ(controller.MaxCharge(), bound ? 20 : 0);
        EXPECT_EQ(view.chargeLabel->Text(), bound ? "0/20" : "0/0");
        level.Bus().Fire(kq::lib::bubbleshooter::signals::UserInteractionStateEnter{});
        EXPECT_EQ(view.activatePanelButton->interactable, bound);
    }
}

TEST(HudTargets, ADestroyedScreenServesNothing) {
    Scene s;
    lu::LevelScreenHudTargets targets;
    auto& object = s.scenes.CreateObject("Level");
    auto& screen = object.AddComponent<lu::BubbleshooterCanvasController>();
    auto& bar = s.scenes.CreateObject("TopBar", object.GetTransform()).AddComponent<lu::TopBarView>();
    screen.topBar = &bar;
    targets.SetScreen(&screen);
    EXPECT_EQ(targets.TopBar(), static_cast<kq::qb::bubbleshooter::ICollectibleCounterTarget*>(&bar));
    s.scenes.Destroy(object);
    s.loop.RunFrame();
    EXPECT_EQ(targets.Screen(), nullptr);
    EXPECT_EQ(targets.TopBar(), nullptr);
    EXPECT_EQ(targets.ChargeBar(), nullptr);
}

}  // namespace

namespace {

using namespace leveltest;

TEST(HudTargets, TheLevelScreenServesItsTopBarsCollectibleCounter) {
    LevelScreen l;
    ASSERT_NE(l.screen, nullptr);
    EXPECT_EQ(l.hudTargets.Screen(), l.screen);
    EXPECT_EQ(l.hudTargets.ChargeBar(), nullptr);  // this layout has no charge bar
    kq::qb::bubbleshooter::ICollectibleCounterTarget* counter = l.hudTargets.TopBar();
    ASSERT_EQ(counter, static_cast<kq::qb::bubbleshooter::ICollectibleCounterTarget*>(l.topBar));
    auto& label = l.scenes.CreateObject("Collectibles", l.topBar->GetTransform());
    label.GetTransform().SetPosition({3.0f, 9.0f, 0.0f});
    l.topBar->collectiblesCounter = &label.AddComponent<ui::Label>();
    EXPECT_EQ(counter->CollectibleCounterPosition(), (engine::Vector3{3.0f, 9.0f, 0.0f}));
}


}  // namespace
