// The level's presentation generator: while it lives every particle emitter without a source of its
// own draws from it (the same seed, the same particles), the board rules' shared source is left
// alone, and when it ends the emitters go back to their own seeded generators.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {

using kq::qb::bubbleshooter::PresentationRandom;

struct EmitterScene {
    EmitterScene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    // Two emitters, each seeded alike, burst 10 particles each; their start positions.
    std::vector<float> Burst() {
        std::vector<float> xs;
        for (const char* name : {"a", "b"}) {
            auto& p = scenes.CreateObject(name).AddComponent<render::ParticleSystem>();
            p.Settings().shape = render::ParticleShape::Circle;
            p.Settings().radius = 2.0f;
            p.SetSeed(99);
            p.Emit(10);
            for (const auto& particle : p.Particles()) xs.push_back(particle.position.x);
        }
        return xs;
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
};

TEST(PresentationRandom, EmittersDrawFromTheLevelGeneratorAndNotFromTheSharedSource) {
    const auto burst = [](std::optional<int> seed) {
        EmitterScene scene;
        std::unique_ptr<PresentationRandom> random;
        if (seed) random = std::make_unique<PresentationRandom>(*seed);
        return scene.Burst();
    };
    const auto own = burst(std::nullopt);
    ASSERT_EQ(own.size(), 20u);
    // Alike seeded emitters without the level generator draw alike; with it they draw one sequence.
    EXPECT_EQ(std::vector<float>(own.begin(), own.begin() + 10), std::vector<float>(own.begin() + 10, own.end()));
    const auto seeded = burst(5);
    EXPECT_NE(std::vector<float>(seeded.begin(), seeded.begin() + 10), std::vector<float>(seeded.begin() + 10, seeded.end()));
    EXPECT_EQ(seeded, burst(5)) << "the same seed draws the same particles";
    EXPECT_NE(seeded, burst(6));

    // The shared source is where the board rules draw: the presentation's draws leave it alone.
    kq::lib::RandomExtensions::SeedShared(42);
    burst(5);
    kq::lib::SubtractiveRandom reference(42);
    EXPECT_EQ(kq::lib::RandomExtensions::Shared().Next(), reference.Next());
}

TEST(PresentationRandom, AnEmittersOwnSourceWinsAndTheNewestGeneratorStaysUntilItEnds) {
    EmitterScene scene;
    const auto ownSeeds = scene.Burst();
    {
        PresentationRandom random(5);
        auto& fixed = scene.scenes.CreateObject("fixed").AddComponent<render::ParticleSystem>();
        fixed.Settings().shape = render::ParticleShape::Circle;
        fixed.Settings().radius = 2.0f;
        fixed.SetRandomSource([] { return 0.25; });
        fixed.Emit(3);
        ASSERT_EQ(fixed.ParticleCount(), 3);
        for (const auto& particle : fixed.Particles()) EXPECT_EQ(particle.position.x, fixed.Particles()[0].position.x);
    }
    EXPECT_FALSE(render::ParticleSystem::HasSceneRandomSource());

    // A new level's context starts before the old one ends: the old one's end keeps the new source.
    EmitterScene alone;
    std::vector<float> sixAlone;
    {
        PresentationRandom six(6);
        sixAlone = alone.Burst();
    }
    auto old = std::make_unique<PresentationRandom>(5);
    auto current = std::make_unique<PresentationRandom>(6);
    old.reset();
    ASSERT_TRUE(render::ParticleSystem::HasSceneRandomSource());
    EmitterScene next;
    EXPECT_EQ(next.Burst(), sixAlone);
    current.reset();
    EXPECT_FALSE(render::ParticleSystem::HasSceneRandomSource());
    EmitterScene after;
    EXPECT_EQ(after.Burst(), ownSeeds) << "without a generator each emitter draws from its own seed";
}

}  // namespace
