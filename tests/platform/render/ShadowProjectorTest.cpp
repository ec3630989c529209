/*
 * Checks a projected shadow by reading pixels of drawn frames. The scene puts a black shadow over
 * a white background, so one minus the red of a pixel is the shadow's darkness there. Receiver and
 * projector stand far apart, which lets a pixel tell which of the two the shadow follows. The
 * second test moves the receiver and then destroys it.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/ShadowProjector.hpp"

namespace {

using engine::Color;
using engine::Vector3;
using rendertest::ExpectColor;
using rendertest::RenderScene;

// A white background with the projector's shadow (black, opaque at the centre) 4 x 2 units wide
// under a receiver at (1, -1); the projector itself stands elsewhere, where its light puts it.
struct ShadowScene : RenderScene {
    // The base class is constructed first, so its scene manager and camera already exist here.
    ShadowScene() {
        camera->SetBackgroundColor(Color::White());
        auto& receiverObject = engine::SceneManager::Current()->CreateObject("CharacterRoot");
        receiverObject.GetTransform().SetPosition({1.0f, -1.0f, 0.0f});
        receiver = &receiverObject.GetTransform();
        auto& object = engine::SceneManager::Current()->CreateObject("Projector");
        object.GetTransform().SetPosition({-3.0f, 3.0f, -2.0f});
        projector = &object.AddComponent<render::ShadowProjector>();
        projector->SetShadowColor({0.0f, 0.0f, 0.0f, 1.0f});
        projector->SetSize({4.0f, 2.0f});
        projector->SetReceiver(receiver);
    }
    engine::Transform* receiver = nullptr;
    render::ShadowProjector* projector = nullptr;
};

TEST(ShadowProjector, DrawsASoftEllipseUnderTheReceiverOnlyWhileEnabled) {
    struct Case {
        const char* what;
        float x, y;
        float minDarkness, maxDarkness;  // 1 - red of the pixel
    };
    // The 4 x 2 shadow around (1, -1) reaches 2 units along x and 1 along y. So x = 2 is halfway
    // to the rim and x = 3.3 is 0.3 past it, while y = 0.3 lies 1.3 above the centre: outside the
    // height, though that distance would be inside the width.
    const Case cases[] = {
        {"the centre is darkest", 1.0f, -1.0f, 0.85f, 1.0f},
        {"halfway to the rim along x is lighter", 2.0f, -1.0f, 0.35f, 0.65f},
        {"past the rim along x", 3.3f, -1.0f, 0.0f, 0.02f},
        {"inside along x but past the rim along y", 1.0f, 0.3f, 0.0f, 0.02f},
        {"where the projector stands", -3.0f, 3.0f, 0.0f, 0.02f},
    };
    ShadowScene scene;
    for (const Case& c : cases) {
        const float darkness = 1.0f - scene.Probe(c.x, c.y).r;
        EXPECT_GE(darkness, c.minDarkness) << c.what;
        EXPECT_LE(darkness, c.maxDarkness) << c.what;
    }
    scene.projector->SetEnabled(false);
    ExpectColor(scene.Probe(1.0f, -1.0f), Color::White(), "switched off, nothing is drawn");
}

TEST(ShadowProjector, FollowsItsReceiverAndFallsBackToItsOwnPlaceWithoutOne) {
    ShadowScene scene;
    scene.receiver->SetPosition({-2.0f, 2.0f, 0.0f});
    EXPECT_EQ(scene.projector->ShadowCentre(), (Vector3{-2.0f, 2.0f, 0.0f}));
    EXPECT_LT(scene.Probe(-2.0f, 2.0f).r, 0.15f);
    // Half of 4 x 2 on each side of (-2, 2) gives x from -4 to 0 and y from 1 to 3.
    const engine::Bounds bounds = scene.projector->WorldBounds();
    EXPECT_EQ(bounds.Min(), (Vector3{-4.0f, 1.0f, 0.0f}));
    EXPECT_EQ(bounds.Max(), (Vector3{0.0f, 3.0f, 0.0f}));
    // This does not clear the fixture's own receiver pointer, so nothing after it may go through
    // that pointer.
    scene.receiver->GetGameObject().Manager().Destroy(scene.receiver->GetGameObject());
    scene.loop.RunFrame();
    EXPECT_EQ(scene.projector->ShadowCentre(), (Vector3{-3.0f, 3.0f, -2.0f})) << "a destroyed receiver is not read";
}

}  // namespace
