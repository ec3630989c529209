// The charge-bar flight: colour entries (Rainbow and a short array), an overshooting ease, a bar
// that moves during the flight, the wobble's seed, the trail's colour multiplier, and the trail
// and return on real time while the game is paused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "level/headless/ChargeBarController.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/utils/Noise.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Shader.hpp"
#include "presentation/effects/ChargeBarVfxController.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "tests/presentation/EffectSceneFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using engine::Vector3;
using kq::lib::rack::BubbleColor;

// The controller entry asks for the prefab ChargeBubble, the one name Templates below knows how to
// build; with another name here the pool would get no object from it.
const char* kCollection = R"({
  "vfxConfigs": [
    {"type": "KQ.QB.BubbleShooter.ChargeBarVfxController",
     "config": {"prefab": "ChargeBubble", "memoryPoolSettings": {"InitialSize": 1}}}],
  "simpleVfxConfigs": []
})";

// Answers two configuration names and returns null for others. The flight configuration is kept by
// its concrete type, so the scene can still set its fields before the provider serves it.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> collection;
    std::shared_ptr<bs::ChargeBarVfxConfig> flight = std::make_shared<bs::ChargeBarVfxConfig>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name == "VFXConfigurationCollection") return collection;
        if (name == "ChargeBarVfxConfig") return flight;
        return nullptr;
    }
};

// Builds the effect's object in code: the controller and its view on the root, a sprite renderer
// on the child Bubble and a trail renderer on the child Trail.
class Templates final : public bs::INamedTemplateFactory {
public:
    // Takes a reference to the provider pointer, not the pointer itself, because the provider does
    // not exist yet when the scene's members are built. The pointer is read in Instantiate, so it
    // must be set by then.
    Templates(engine::SceneManager& scenes, kq::lib::configuration::ConfigsProvider*& configs)
        : scenes_(scenes), configs_(configs) {}
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        if (name != "ChargeBubble") return nullptr;
        engine::GameObject& o = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(position, rotation);
        o.AddComponent<bs::ChargeBarVfxController>();
        o.AddComponent<bs::ChargeBarVfxView>().Construct(configs_);
        scenes_.CreateObject("Bubble", o.GetTransform()).AddComponent<render::SpriteRenderer>();
        scenes_.CreateObject("Trail", o.GetTransform()).AddComponent<render::TrailRenderer>();
        return &o;
    }

private:
    engine::SceneManager& scenes_;
    kq::lib::configuration::ConfigsProvider*& configs_;
};

struct FlightScene : effecttest::EffectScene {
    // entries: how many colour entries the flight configuration has (0 to entries - 1).
    // tune: changes to the flight configuration before the effects are made.
    explicit FlightScene(int entries = 8, std::function<void(bs::ChargeBarVfxConfig&)> tune = {}) {
        auto made = effecttest::EffectClasses().Create<kq::lib::configuration::IConfiguration>(
            "KQ.QB.BubbleShooter.VFXConfigurationCollection");
        std::string error;
        EXPECT_TRUE(made && effecttest::EffectClasses().Read(nlohmann::json::parse(kCollection), *made, error)) << error;
        assets.collection = made;
        bs::ChargeBarVfxConfig& c = *assets.flight;
        c.colorConfigs.resize(static_cast<std::size_t>(entries));
        // The tests count on these times: the flight lands at 0.5 s, and the effect returns 0.6 s
        // after that, at about 1.1 s.
        c.moveAnimationDuration = 0.5f;
        c.trailDuration = 0.3f;
        c.despawnDelay = 0.6f;
        c.bubbleOverlayDuration = 0.2f;
        c.trailColorMultiplierOverDuration = kq::lib::curves::Gradient(
            {{engine::Color::White(), 0.0f}, {engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f}}, {});
        // Runs after the defaults, so a test overrides just the fields it names, and before the
        // pools are made.
        if (tune) tune(c);
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        provider = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, effecttest::EffectClasses());
        // Must be set before CreatePools: the pool is configured to start with one object, and
        // Templates hands this pointer to the view it builds.
        providerRef = provider.get();
        factory = std::make_unique<bs::VFXPoolFactory>(*provider, templates, scenes);
        factory->CreatePools({});
        bar.SetChargeBubbleTarget({4.0f, 10.0f, 0.0f});
    }
    // The time scale is global and one test sets it to zero; without this reset, tests that run
    // after it would start on stopped game time.
    ~FlightScene() { engine::Time::SetTimeScale(1.0f); }

    static kq::lib::rack::HexCellEntityPtr Bubble(BubbleColor color) {
        auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
        entity->AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
        entity->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = color;
        return entity;
    }
    // Takes the effect at the start and flies it; null when the pool gave none.
    bs::ChargeBarVfxController* Fly(BubbleColor color, Vector3 start = {0.0f, 2.0f, 0.0f}) {
        bs::VFXPool* pool = factory->GetPool<bs::ChargeBarVfxController>();
        auto* effect = dynamic_cast<bs::ChargeBarVfxController*>(pool->TrySpawn(start, nullptr));
        if (effect == nullptr) return nullptr;
        // The callback counts the return and gives the effect back to the pool. It can run inside
        // Animate itself, when the colour has no entry, so the pointer returned below may already
        // be despawned.
        effect->Animate(Bubble(color), bar, [this, pool, effect] {
            ++returned;
            pool->Despawn(*effect);
        });
        return effect;
    }
    Vector3 At(bs::ChargeBarVfxController* e) const { return e->GetGameObject().GetTransform().Position(); }

    Assets assets;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> provider;
    kq::lib::configuration::ConfigsProvider* providerRef = nullptr;
    Templates templates{scenes, providerRef};
    std::unique_ptr<bs::VFXPoolFactory> factory;
    bs::ChargeBarController bar;
    int returned = 0;
};

TEST(ChargeBarVfx, ColourEntriesDecideWhetherTheBubbleFlies) {
    struct Case {
        const char* name;
        int entries;
        BubbleColor color;
        bool flies;
    };
    const Case cases[] = {
        {"Color3 with entries 0 to 7", 8, BubbleColor::Color3, true},
        {"Rainbow with entries 0 to 7", 8, BubbleColor::Rainbow, true},
        {"Rainbow with entries 0 to 6", 7, BubbleColor::Rainbow, false},
        {"Random, below the array", 8, BubbleColor::Random, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene s(c.entries);
        auto* effect = s.Fly(c.color);
        // Holds for the refused colours as well: Fly returns the effect even when it went back to
        // the pool during Animate.
        ASSERT_NE(effect, nullptr);
        if (!c.flies) {
            EXPECT_EQ(s.returned, 1);  // at once
            EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
            EXPECT_TRUE(s.log.Contains("no colour entry", engine::LogLevel::Error));
            s.RunSeconds(1.0);
            EXPECT_EQ(s.bar.Hits(), 0);
            continue;
        }
        EXPECT_EQ(s.returned, 0);
        // 0.55 s is just past the 0.5 s flight; 0.7 s more makes 1.25 s, past the 1.1 s at which
        // the effect is returned.
        s.RunSeconds(0.55);
        EXPECT_EQ(s.bar.Hits(), 1);
        s.RunSeconds(0.7);
        EXPECT_EQ(s.returned, 1);
    }
}

TEST(ChargeBarVfx, ABarThatMovesDuringTheFlightIsStillHitAndAnOvershootingEaseCarriesPastIt) {
    // Linear to 1.25 at the middle, back to 1 at the end.
    FlightScene overshoot(8, [](bs::ChargeBarVfxConfig& c) {
        // The curve passes 1 on its way to 1.25 and comes back to exactly 1, so the bubble goes
        // beyond the bar and still lands on it.
        c.animationEasing = kq::lib::curves::AnimationCurve(
            {{0.0f, 0.0f, 2.5f, 2.5f}, {0.5f, 1.25f, 0.0f, 0.0f}, {1.0f, 1.0f, -0.5f, -0.5f}});
    });
    auto* effect = overshoot.Fly(BubbleColor::Color1, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    float highest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        overshoot.loop.RunFrame();
        highest = std::max(highest, overshoot.At(effect).y);
        if (i == 10) overshoot.bar.SetChargeBubbleTarget({-4.0f, 12.0f, 0.0f});  // the bar moves
    }
    // On a line that starts at height 0, an ease held to 1 would not get above 12; at 1.25 the
    // line reaches 15 for the moved bar.
    EXPECT_GT(highest, 12.0f);  // past the bar's height
    overshoot.RunSeconds(0.3);
    EXPECT_EQ(overshoot.bar.Hits(), 1);
    EXPECT_NEAR(overshoot.At(effect).x, -4.0f, 1e-3f);  // landed on the bar where it is now
    EXPECT_NEAR(overshoot.At(effect).y, 12.0f, 1e-3f);
}

TEST(ChargeBarVfx, TheTrailStopsAndTheEffectReturnsOnRealTimeWhileTheGameIsPaused) {
    FlightScene s;
    auto* effect = s.Fly(BubbleColor::Color2);
    ASSERT_NE(effect, nullptr);
    auto* view = effect->GetGameObject().GetComponent<bs::ChargeBarVfxView>();
    EXPECT_TRUE(view->Trail()->Enabled());
    EXPECT_TRUE(view->BubbleRenderer()->Enabled());
    s.RunSeconds(0.3);
    // The multiplier is read from the trail's own property block. The flight is 0.3 s into its 0.5
    // s here, so the white to black gradient has clearly darkened.
    const auto multiplier = view->Trail()->PropertyBlock().GetColor(render::Shader::PropertyToID("_VcMulColor"));
    ASSERT_TRUE(multiplier.has_value());
    EXPECT_LT(multiplier->r, 0.9f);  // white at the start, darker along the flight
    s.RunSeconds(0.25);              // arrived: the bar is told at once, the bubble hides
    EXPECT_EQ(s.bar.Hits(), 1);
    EXPECT_FALSE(view->BubbleRenderer()->Enabled());
    // From here game time stands still while frames go on. The landing was at about 0.5 s, so the
    // trail's 0.3 s ends near 0.8 s and the 0.6 s delay near 1.1 s; the checks at 0.9 s and 1.2 s
    // fall on either side of the return.
    engine::Time::SetTimeScale(0.0f);
    s.RunSeconds(0.35);
    EXPECT_FALSE(view->Trail()->Enabled());
    EXPECT_EQ(s.returned, 0);
    s.RunSeconds(0.3);
    EXPECT_EQ(s.returned, 1);
}

TEST(ChargeBarVfx, TheWobbleIsSeededByTheInstanceIdWithItsSignAndSampledAlongTheLine) {
    FlightScene s;
    auto* effect = s.Fly(BubbleColor::Color1);
    ASSERT_NE(effect, nullptr);
    const int id = effect->GetGameObject().InstanceId();
    // The remainder takes the sign of the id, so an id of -1234 gives the seed -34 and not 66. The
    // next two checks hold the seed to the range -99 to 0.
    EXPECT_EQ(effect->Seed(), id % 100);
    EXPECT_LE(effect->Seed(), 0);
    EXPECT_GE(effect->Seed(), -99);

    const Vector3 start{1.0f, 2.0f, 0.0f}, end{3.0f, 6.0f, 0.0f}, amplitude{2.0f, 1.0f, 0.5f};
    // Progress clamps to the line's end.
    EXPECT_EQ(bs::ChargeBarVfxView::PositionOffset(start, end, 1.7f, 0.5f, amplitude, 0.25f, -7),
              bs::ChargeBarVfxView::PositionOffset(start, end, 1.0f, 0.5f, amplitude, 0.25f, -7));
    // The point at 0.5 is (2, 4, 0); shifted by -7 x 0.25 and scaled by 0.5: (0.125, 1.125, -0.875).
    const Vector3 q{0.125f, 1.125f, -0.875f};
    // Each axis samples the noise at the other two coordinates, and taking off 0.5 lets the offset
    // go both ways. The amplitudes differ per axis, so a swapped axis would show.
    const Vector3 expected{(kq::lib::PerlinNoise(q.y, q.z) - 0.5f) * 2.0f, (kq::lib::PerlinNoise(q.x, q.z) - 0.5f) * 1.0f,
                           (kq::lib::PerlinNoise(q.x, q.y) - 0.5f) * 0.5f};
    const Vector3 got = bs::ChargeBarVfxView::PositionOffset(start, end, 0.5f, 0.5f, amplitude, 0.25f, -7);
    EXPECT_NEAR(got.x, expected.x, 1e-6f);
    EXPECT_NEAR(got.y, expected.y, 1e-6f);
    EXPECT_NEAR(got.z, expected.z, 1e-6f);
    // With seed 7 the shift is +1.75 instead of -1.75, which moves the sample point to (1.875,
    // 2.875, 0.875); dropping the sign would make both offsets equal.
    EXPECT_NE(got, bs::ChargeBarVfxView::PositionOffset(start, end, 0.5f, 0.5f, amplitude, 0.25f, 7));
}

}  // namespace
