/*
 * Moves a camera rig with a tween and checks after each frame that a platform connected to it has
 * kept its starting distance, with no lag of a frame. The frame loop drives both the tween and the
 * follow step, so the platform must read the rig after the tween has moved it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/headless/PlatformContainerView.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

TEST(PlatformFollow, KeepsTheOffsetInTheSameFrameTheTargetIsTweened) {
    engine::FrameLoop loop;
    tween::TweenManager tweens(loop);
    engine::SceneManager scenes(loop);
    scenes.RegisterScene("level", 1, {});
    scenes.LoadScene("level");
    loop.RunFrame();
    auto& rig = scenes.CreateObject("CameraRig").GetTransform();
    rig.SetPosition({1.0f, 2.0f, -3.0f});
    auto& platformObject = scenes.CreateObject("Platform");
    platformObject.GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
    auto& platform = platformObject.AddComponent<kq::qb::bubbleshooter::PlatformContainerView>();
    platform.ConnectPositionToTransform(rig);
    // Rig start minus platform start: (1, 2, -3) - (0, -4, 0) = (1, 6, -3).
    const engine::Vector3 offset{1.0f, 6.0f, -3.0f};
    tween::To<engine::Vector3>([&rig] { return rig.Position(); }, [&rig](engine::Vector3 p) { rig.SetPosition(p); },
                               engine::Vector3{1.0f, 12.0f, -3.0f}, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        loop.RunFrame();
        const auto expected = rig.Position() - offset;
        const auto actual = platformObject.GetTransform().Position();
        ASSERT_NEAR(actual.x, expected.x, 1e-5f) << frame;
        ASSERT_NEAR(actual.y, expected.y, 1e-5f) << frame;
        ASSERT_NEAR(actual.z, expected.z, 1e-5f) << frame;
    }
    // The tween has ended by now with the rig at y = 12, so 12 - 6 = 6.
    EXPECT_NEAR(platformObject.GetTransform().Position().y, 6.0f, 1e-4f);
    platform.DropTransformConnection();
    // A platform still connected would go to y = 0 - 6 = -6 here.
    rig.SetPosition({0.0f, 0.0f, 0.0f});
    loop.RunFrame();
    EXPECT_NEAR(platformObject.GetTransform().Position().y, 6.0f, 1e-4f);  // stays where it was
}

}  // namespace
