/*
 * Drives particle systems through fixed time steps and checks how many particles live, where they
 * are and how they look. Two tests run whole frames of the loop, or single steps through Simulate,
 * on systems added to a small loaded scene. Settings are filled in before Play, so that the first
 * step already uses them. The expected counts follow from rate, burst time, maximum and lifetime,
 * so changing one of these in a case means working out its count again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {

struct ParticleScene {
    ParticleScene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    render::ParticleSystem& Add(const char* name, engine::Transform* parent = nullptr) {
        auto& object = parent != nullptr ? scenes.CreateObject(name, *parent) : scenes.CreateObject(name);
        return object.AddComponent<render::ParticleSystem>();
    }
    // Must stay above the scene manager, which is constructed from it: members are built in the
    // order they are declared and destroyed in reverse, so the loop also outlives the manager.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
};

std::vector<float> Xs(const render::ParticleSystem& p) {
    std::vector<float> xs;
    for (const auto& particle : p.Particles()) xs.push_back(particle.position.x);
    return xs;
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    // Each run builds its own scene and system, so the seed is the only thing that differs between
    // the results; 30 steps of 1/60 s simulate half a second.
    auto run = [](std::uint32_t seed) {
        ParticleScene scene;
        auto& p = scene.Add("emitter");
        p.Settings().shape = render::ParticleShape::Circle;
        p.Settings().startSpeed = {1.0f, 3.0f};
        p.SetSeed(seed);
        p.Play();
        for (int i = 0; i < 30; ++i) p.Simulate(1.0f / 60.0f);
        return Xs(p);
    };
    const auto a = run(7);
    EXPECT_FALSE(a.empty());
    // The floats are compared exactly, so a change in the number or order of random draws between
    // two equal runs would show.
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST(ParticleSystem, EmitsByRateAndBurstsUpToTheMaximum) {
    struct Case {
        const char* what;
        float rate;
        std::vector<render::ParticleBurst> bursts;
        int maxParticles;
        float seconds;
        int alive;
    };
    const Case cases[] = {
        {"10 a second for half a second", 10.0f, {}, 1000, 0.5f, 5},
        {"a burst at 0.2 s", 0.0f, {{0.2f, 12}}, 1000, 0.5f, 12},
        {"a burst not yet reached", 0.0f, {{0.8f, 12}}, 1000, 0.5f, 0},
        {"the maximum caps the count", 100.0f, {{0.0f, 50}}, 20, 0.5f, 20},
    };
    for (const Case& c : cases) {
        ParticleScene scene;
        auto& p = scene.Add("emitter");
        p.Settings().rateOverTime = c.rate;
        p.Settings().bursts = c.bursts;
        p.Settings().maxParticles = c.maxParticles;
        // Longer than the 0.5 s each case runs, so no particle dies and the live count equals the
        // number emitted.
        p.Settings().startLifetime = {5.0f, 5.0f};
        p.Play();
        // Adding 0.5 rounds to the nearest step, so a product that lands just under a whole number
        // does not lose one: 0.5 s gives 50 steps of 0.01 s.
        const int steps = static_cast<int>(c.seconds * 100.0f + 0.5f);
        for (int i = 0; i < steps; ++i) p.Simulate(0.01f);
        EXPECT_EQ(p.ParticleCount(), c.alive) << c.what;
    }
}

TEST(ParticleSystem, StoppingEmissionKeepsTheLiveParticlesUntilTheyDie) {
    ParticleScene scene;
    auto& parent = scene.Add("parent");
    auto& child = scene.Add("child", &parent.GetTransform());
    for (auto* p : {&parent, &child}) {
        p->Settings().rateOverTime = 100.0f;
        p->Settings().startLifetime = {0.5f, 0.5f};
    }
    // Only the parent is played; the child's particles, asserted below, show that playing reaches
    // the children too. The 20 frames last about 0.33 s at 60 per second, less than the 0.5 s
    // lifetime.
    parent.Play();
    for (int i = 0; i < 20; ++i) scene.loop.RunFrame();
    const int live = parent.ParticleCount();
    ASSERT_GT(live, 0);
    ASSERT_GT(child.ParticleCount(), 0);

    parent.Stop(true, render::ParticleStopBehavior::StopEmitting);
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting()) << "the child stops with its parent";
    EXPECT_EQ(parent.ParticleCount(), live) << "live particles stay";
    scene.loop.RunFrames(10);
    EXPECT_GT(parent.ParticleCount(), 0);
    EXPECT_LE(parent.ParticleCount(), live) << "no new ones";
    // With the 10 frames before, 50 frames or about 0.83 s have passed since emission stopped,
    // well beyond the 0.5 s lifetime.
    scene.loop.RunFrames(40);
    EXPECT_EQ(parent.ParticleCount(), 0) << "they die at the end of their lifetime";
    EXPECT_FALSE(parent.IsPlaying());

    // Starts both systems again, so that the stop without children can be seen to leave the child
    // alone.
    parent.Play();
    scene.loop.RunFrames(10);
    parent.Stop(false, render::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.ParticleCount(), 0) << "clearing takes the live ones too";
    EXPECT_GT(child.ParticleCount(), 0) << "without children the child goes on";
    EXPECT_TRUE(child.IsEmitting());
}

TEST(ParticleSystem, ParticlesFallWithGravityAndFadeAndGrowOverTheirLifetime) {
    ParticleScene scene;
    auto& p = scene.Add("emitter");
    auto& s = p.Settings();
    // With no emission by rate, the single Emit below is the only source, and the checks can rely
    // on one particle at index 0.
    s.rateOverTime = 0.0f;
    s.startSpeed = {0.0f, 0.0f};
    s.startLifetime = {1.0f, 1.0f};
    s.startSize = {1.0f, 1.0f};
    s.gravity = 2.0f;
    s.colorOverLifetime = true;
    s.colorAtBirth = {1, 1, 1, 1};
    s.colorAtDeath = {1, 1, 1, 0};
    s.sizeOverLifetime = true;
    s.sizeAtBirth = 1.0f;
    s.sizeAtDeath = 3.0f;
    p.Play();
    p.Emit(1);
    // Fifty steps of 0.01 s reach half of the 1 s lifetime. With the speed updated before the
    // position, y is -2 * 0.01 * 0.01 * (1 + 2 + ... + 50) = -0.0002 * 1275 = -0.255, against
    // -0.25 for the exact curve.
    for (int i = 0; i < 50; ++i) p.Simulate(0.01f);
    ASSERT_EQ(p.ParticleCount(), 1);
    // Half way: v = -1, y = -g t^2 / 2 stepped in 0.01 s (the explicit step falls a little farther).
    EXPECT_NEAR(p.Particles()[0].position.y, -0.255f, 0.01f);
    render::Geometry geometry;
    p.BuildGeometry(geometry);
    ASSERT_EQ(geometry.vertices.size(), 4u);
    EXPECT_NEAR(geometry.vertices[0].color.a, 0.5f, 0.02f);
    // The first two of the four corners share a horizontal edge, so their distance in x is the
    // drawn size.
    const float width = geometry.vertices[1].position.x - geometry.vertices[0].position.x;
    EXPECT_NEAR(width, 2.0f, 0.02f) << "size doubles half way from 1 to 3";
}

}  // namespace
