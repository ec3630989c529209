// The metagame environment's stand-in makes the world's camera once per visit: a scene camera
// beneath the screens that the popups' still captures, listed in the capture registry while it
// lives and gone with its scene.
#include <gtest/gtest.h>

#include "apps/standins/UiStandIns.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"

namespace {

TEST(EnvironmentStandIn, EachVisitMakesOneCapturedCameraBeneathTheScreensThatGoesWithItsScene) {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("metagame", 0, {});
    scenes.LoadScene("metagame", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    qb::ui::framework::CameraCaptureService captures;
    kq::standins::EnvironmentManager environment(scenes, &captures);

    environment.Initialize();
    render::Camera* camera = environment.Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().Name(), kq::standins::EnvironmentManager::kCameraName);
    EXPECT_LT(camera->Depth(), 0.0f) << "drawn before the screens' cameras";
    EXPECT_EQ(captures.GetCameras(), std::vector<render::Camera*>{camera}) << "a popup's still captures it";

    environment.Initialize();  // the same visit: nothing more
    EXPECT_EQ(environment.Camera(), camera);
    EXPECT_EQ(captures.GetCameras().size(), 1u);

    // The scene ends (the visit is over): the camera leaves the registry; the next visit makes one.
    scenes.Destroy(camera->GetGameObject());
    loop.RunFrame();
    EXPECT_TRUE(captures.GetCameras().empty());
    EXPECT_EQ(environment.Camera(), nullptr);
    environment.Initialize();
    ASSERT_NE(environment.Camera(), nullptr);
    EXPECT_EQ(captures.GetCameras(), std::vector<render::Camera*>{environment.Camera()});
}

}  // namespace
