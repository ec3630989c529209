/*
 * Checks how a camera converts between world and screen points, first orthographic, then
 * perspective. Each test builds its own CameraScene, sets pixel size and projection, and runs a
 * table of point pairs in both directions. Screen points count pixels from the lower left corner,
 * and their z is the distance in front of the camera along its view.
 */
#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"

namespace {

using engine::Vector3;

// A loaded scene with one camera object at a position.
struct CameraScene {
    explicit CameraScene(Vector3 position) {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        object = &scenes.CreateObject("camera");
        object->GetTransform().SetPosition(position);
        camera = &object->AddComponent<render::Camera>();
    }
    // Declared before scenes, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the loop outlives the manager.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    engine::GameObject* object = nullptr;
    render::Camera* camera = nullptr;
};

TEST(Camera, OrthographicWorldToScreenMapping) {
    CameraScene scene({10, 20, -10});
    auto& o = *scene.object;
    auto& camera = *scene.camera;
    camera.SetPixelSize(1080, 1920);
    camera.SetOrthographicSize(8);  // 16 units high, 9 wide
    EXPECT_EQ(render::Camera::Main(), &camera);

    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // At 1920 / 16 = 120 pixels per unit, the world point (5.5, 12) is 4.5 left of and 8 below the
    // camera, which is 540 and 960 pixels from the centre: the corner (0, 0). The last row shows
    // that points outside the screen are not clamped.
    const Case cases[] = {
        {{10, 20, 0}, {540, 960, 10}},
        {{5.5f, 12, 0}, {0, 0, 10}},
        {{14.5f, 28, 5}, {1080, 1920, 15}},
        {{19, 20, 0}, {1620, 960, 10}},  // off screen to the right
    };
    for (const auto& c : cases) {
        const Vector3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
        const Vector3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }
    // Rolled a quarter turn anticlockwise, the camera's right is the world's up.
    o.GetTransform().SetRotation(engine::Quaternion::AngleAxisZ(90));
    // The point is 4 units above the camera, which the roll turns into 4 units to the right: 4 / 9
    // of the view's width from the centre.
    const Vector3 up = camera.WorldToViewportPoint({10, 24, 0});
    EXPECT_NEAR(up.x, 0.5f + 4.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.5f, 1e-4f);

    o.SetActive(false);
    EXPECT_EQ(render::Camera::Main(), nullptr);
    EXPECT_EQ(camera.GetTransparencySortMode(), render::TransparencySortMode::Default);
    EXPECT_EQ(camera.TransparencySortAxis(), (Vector3{0, 0, 1}));
}

TEST(Camera, PerspectiveScreenPointsOpenWithTheDistance) {
    CameraScene scene({0, 3, -10});
    auto& camera = *scene.camera;
    camera.SetPixelSize(1000, 2000);
    camera.SetOrthographic(false);
    camera.SetFieldOfView(90);  // half height = distance

    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // The aspect is 1000 / 2000, so at distance 10 the view reaches 10 up and 5 sideways. The
    // lower right corner is therefore (0 + 5, 3 - 10).
    const Case cases[] = {
        {{500, 1000, 10}, {0, 3, 0}},      // the centre lands straight ahead
        {{500, 2000, 10}, {0, 13, 0}},     // top edge: tan(45) x 10 above
        {{1000, 0, 10}, {5, -7, 0}},       // lower right: half as wide as high
        {{1000, 2000, 20}, {10, 23, 10}},  // twice the distance, twice the spread
    };
    for (const auto& c : cases) {
        const Vector3 w = camera.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        EXPECT_NEAR(w.z, c.world.z, 1e-3f);
        // Projects the table's world point, not the computed one, so matching errors in the two
        // conversions cannot cancel out.
        const Vector3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // The test never sets the clip planes, so these are the defaults.
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 1000.0f);
}

}  // namespace
