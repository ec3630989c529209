/*
 * Follows one circle collider through its life and checks after each step that the physics world
 * holds it just while component and object are both active, at the object's position and on its
 * layer.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/physics2d/Collider2D.hpp"

namespace {

TEST(Collider2D, LivesInItsWorldWhileEnabledAtTheObjectsPlaceAndLayer) {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    physics2d::World world;
    engine::GameObject& object = scenes.CreateObject("Bubble");
    object.SetLayer(3);
    object.GetTransform().SetPosition({2.0f, 1.0f, 5.0f});
    auto& circle = object.AddComponent<physics2d::CircleCollider2D>();
    circle.SetRadius(0.4f);
    circle.AttachTo(&world);
    ASSERT_EQ(world.Count(), 1u);
    ASSERT_TRUE(circle.Id());
    const auto* shape = std::get_if<physics2d::Circle>(world.GetShape(*circle.Id()));
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(shape->center.x, 2.0f);
    EXPECT_FLOAT_EQ(shape->radius, 0.4f);
    EXPECT_EQ(world.GetLayer(*circle.Id()), 3);

    object.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    object.SetLayer(6);
    // Moving the object and changing its layer do not go through the collider, so Sync carries
    // both over to the world before they are checked.
    circle.Sync();
    EXPECT_FLOAT_EQ(std::get<physics2d::Circle>(*world.GetShape(*circle.Id())).center.x, -1.0f);
    EXPECT_EQ(world.GetLayer(*circle.Id()), 6);

    circle.SetEnabled(false);
    EXPECT_EQ(world.Count(), 0u);
    circle.SetEnabled(true);
    EXPECT_EQ(world.Count(), 1u);
    object.SetActive(false);
    EXPECT_EQ(world.Count(), 0u);
    object.SetActive(true);
    // The object was made active again just above, so the zero count below comes from its
    // destruction and not from being inactive. The check waits for a frame to run.
    scenes.Destroy(object);
    loop.RunFrame();
    EXPECT_EQ(world.Count(), 0u);
}

}  // namespace
