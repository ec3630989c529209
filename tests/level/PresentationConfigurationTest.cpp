// The configurations of what the level shows around the board: aim-line lookups, defaults,
// reading through the class registry, the effects' match delay and shader globals, and the
// dissolve played on a recording renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "board/components/MultiMatchComponent.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "level/presentation/AimLineConfiguration.hpp"
#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/DissolveAnimConfiguration.hpp"
#include "level/presentation/ShaderGlobals.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/level/LevelFixture.hpp"

namespace presentationtest {

using engine::Color;
using engine::Vector3;
using kq::lib::curves::AnimationCurve;
using kq::lib::rack::BubbleColor;
using kq::lib::utils::ShaderUtils;
using kq::qb::bubbleshooter::AimLineConfiguration;
using kq::qb::bubbleshooter::AimLineType;
using kq::qb::bubbleshooter::DissolveAnimConfiguration;
using kq::qb::bubbleshooter::MaterialPropertyBlock;
using kq::qb::bubbleshooter::VfxManagerConfiguration;

// Differs from every colour in the list below, so a result of grey shows that the fallback was
// taken.
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Three list entries cover the colour values 0 to 2, which leaves values on both sides of the
// range to test.
AimLineConfiguration Colours() {
    AimLineConfiguration c;
    c.nonBubbleAimLineColor = kGrey;
    c.bubbleAimLineColors = {Color::White(), Color::Red(), kBlue};
    return c;
}

TEST(AimLineConfiguration, ColoursComeFromTheColourValueWithinTheListElseTheNonBubbleColour) {
    const auto c = Colours();
    struct Case {
        BubbleColor color;
        Color expected;
    };
    const std::vector<Case> cases = {
        {BubbleColor::Random, kGrey},  // below 0
        {BubbleColor::None, Color::White()},
        {BubbleColor::Color1, Color::Red()},
        {BubbleColor::Color2, kBlue},
        {BubbleColor::Color3, kGrey},  // past the list
        {BubbleColor::Rainbow, kGrey},
    };
    // The numeric value is printed on failure because it is what the lookup uses as the list
    // index.
    for (const auto& k : cases) EXPECT_EQ(c.GetColor(k.color), k.expected) << static_cast<int>(k.color);

    // A cell with a MultiMatchComponent counts as a power-up and gets the non-bubble colour, as
    // does a null cell. Only the plain bubble reaches the list, where Color2 is index 2, blue.
    auto powerUp = std::make_shared<kq::lib::rack::HexCellEntity>();
    powerUp->AddComponent<kq::lib::rack::components::MultiMatchComponent>();
    EXPECT_EQ(c.GetColor(leveltest::Bubble(BubbleColor::Color2)), kBlue);
    EXPECT_EQ(c.GetColor(powerUp), kGrey);
    EXPECT_EQ(c.GetColor(kq::lib::rack::HexCellEntityPtr{}), kGrey);
}

TEST(AimLineConfiguration, SetupsAreLookedUpByTypeFirstOneWinning) {
    AimLineConfiguration c;
    c.setup.push_back({AimLineType::DefaultAimLine, "first", "trail", 2.0f, false, AnimationCurve::Constant(0.25f)});
    // Same type as the entry before it but different in every other field, so any value taken from
    // the wrong entry shows up in the checks below.
    c.setup.push_back({AimLineType::DefaultAimLine, "second", "", 9.0f, true, {}});
    c.setup.push_back({AimLineType::PowerUpAimLine, "power", "", 2.0f, true, AnimationCurve::Linear(0, 1, 1, 0)});

    EXPECT_EQ(c.GetLineSegmentMaterial(AimLineType::DefaultAimLine), "first");
    EXPECT_EQ(c.GetTrailMaterial(AimLineType::DefaultAimLine), "trail");
    // The curve is a constant 0.25, so applying it would give 2 * 0.25 = 0.5 instead of the plain
    // width.
    EXPECT_FLOAT_EQ(c.GetLineSegmentWidth(AimLineType::DefaultAimLine, 0.5f), 2.0f) << "curve off: ignored";
    // The curve falls from 1 at 0 to 0 at 1, so at 0.25 it is 0.75 and the width is 2 * 0.75 =
    // 1.5.
    EXPECT_FLOAT_EQ(c.GetLineSegmentWidth(AimLineType::PowerUpAimLine, 0.25f), 1.5f);
    // Without a position the width is 2, which is also what the curve gives at the start of the
    // line: 2 * 1.
    EXPECT_FLOAT_EQ(c.GetLineSegmentWidth(AimLineType::PowerUpAimLine), 2.0f);

    // The sink has to exist before the failing lookup, or the error would be logged with nothing
    // to capture it.
    engine::CaptureLogSink log;
    EXPECT_EQ(c.GetSetup(AimLineType::None), nullptr);
    EXPECT_TRUE(log.Contains("no setup for given type None", engine::LogLevel::Error));
    // The material getter copes with the missing setup and returns an empty name instead of
    // following the null pointer.
    EXPECT_EQ(c.GetLineSegmentMaterial(AimLineType::None), "");
}

TEST(PresentationConfigurations, NewConfigurationsCarryTheirDefaults) {
    EXPECT_FLOAT_EQ(AimLineConfiguration{}.AimLineNormalLength(), 15.0f);
    EXPECT_EQ(kq::qb::bubbleshooter::BackgroundManagerConfiguration{}.EndLevelBackgrounds().size(), 3u);
    const VfxManagerConfiguration vfx;
    // The default curve returns its input at this point, so the easing is linear there.
    EXPECT_FLOAT_EQ(vfx.rackPushEasingCurve.Evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(vfx.rackDropVerticalDistance, -3.0f);
    EXPECT_EQ(vfx.rackDropVerticalEasing, tween::Ease::OutQuad);
    EXPECT_EQ(vfx.rackScorePunchVibrato, 10);
    EXPECT_FLOAT_EQ(vfx.BubbleCelebrationVertical(), 2.0f);
    EXPECT_EQ(vfx.rescueCharacterVfxConfiguration.collectibleFlightEasing, tween::Ease::InOutQuart);
    const DissolveAnimConfiguration dissolve;
    EXPECT_FLOAT_EQ(dissolve.Duration(), 0.3f);
    EXPECT_FLOAT_EQ(dissolve.EndDissolve(), 1.0f);
}

// Data refers to configurations by full class name, so a missing or renamed registration would
// only show up when an asset is read. The test checks the names first, then reads two
// configurations from JSON into objects the registry has created.
TEST(PresentationConfigurations, EveryAssetIsRegisteredByFullNameAndReadsFromData) {
    kq::lib::registry::ClassRegistry classes;
    kq::qb::level::RegisterLevelConfigurations(classes);
    for (const char* name :
         {"AimLineConfiguration", "AimLineSetup", "BackgroundManagerConfiguration", "BackgroundConfig", "Section",
          "EndLevelBackgroundSetup", "IntroSequenceConfiguration", "GameWonSequenceConfiguration",
          "BlurTransitionEffectSetup", "VfxManagerConfiguration", "GrulkPowerVfxConfiguration",
          "DissolveAnimConfiguration", "HighlightVfxConfiguration", "RescueCharacterVfxConfiguration",
          "CritterMaterial", "ColorRemoverTrailVfxConfig"}) {
        EXPECT_NE(classes.Find(std::string("KQ.QB.BubbleShooter.") + name), nullptr) << name;
    }

    using kq::lib::configuration::IConfiguration;
    auto config = classes.Create<IConfiguration>("KQ.QB.BubbleShooter.AimLineConfiguration");
    ASSERT_NE(config, nullptr);
    std::string error;
    // Read fills an object that already holds its defaults, so members the JSON leaves out keep
    // them. The key is spelled "aimeLineType" in the data, and its value 2 is PowerUpAimLine, the
    // type looked up below.
    ASSERT_TRUE(classes.Read(kq::lib::serialization::Json::parse(R"({
        "setup": [{"aimeLineType": 2, "segmentMaterial": "m", "width": 4, "useWidthOverLength": true,
                   "widthOverLength": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}],
        "aimLineOpacityOverLength": {"keys": [{"time": 0, "value": 1}]},
        "bubbleAimLineColors": [{"r": 1, "g": 1, "b": 1, "a": 1}]})"),
                             *config, error))
        << error;
    // A cast to a reference throws std::bad_cast if the registry created another class, so the
    // test fails here instead of reading a wrong object.
    const auto& aim = dynamic_cast<const AimLineConfiguration&>(*config);
    EXPECT_FLOAT_EQ(aim.AimLineNormalLength(), 15.0f) << "absent members keep their defaults";
    // Width 4 times the curve at 0.5, which is 0.5, gives 2.
    EXPECT_FLOAT_EQ(aim.GetLineSegmentWidth(AimLineType::PowerUpAimLine, 0.5f), 2.0f);
    // With a single key at time 0 the curve holds that key's value at later times.
    EXPECT_FLOAT_EQ(aim.AimLineOpacityOverLength().Evaluate(0.7f), 1.0f);

    auto vfx = classes.Create<IConfiguration>("KQ.QB.BubbleShooter.VfxManagerConfiguration");
    ASSERT_TRUE(classes.Read(kq::lib::serialization::Json::parse(R"({
        "bubbleCelebrationDelayByAmount": {"keys": [{"time": 1, "value": 0.5}, {"time": 3, "value": 0.1}]},
        "grulkPowerVfxConfiguration": {"blastAnimConfiguration": {"duration": 0.7}}})"),
                             *vfx, error))
        << error;
    const auto& effects = dynamic_cast<const VfxManagerConfiguration&>(*vfx);
    EXPECT_FLOAT_EQ(effects.BubbleCelebrationDelayByAmount().Evaluate(3.0f), 0.1f);
    // Defaults survive at depth too: only the nested duration is given, so it becomes 0.7 while
    // the end value stays 1.
    EXPECT_FLOAT_EQ(effects.grulkPowerVfxConfiguration.BlastAnimConfiguration().Duration(), 0.7f);
    EXPECT_FLOAT_EQ(effects.grulkPowerVfxConfiguration.BlastAnimConfiguration().EndDissolve(), 1.0f);
}

TEST(VfxManagerConfiguration, MatchDelayGrowsWithTheDistanceFromTheImpact) {
    VfxManagerConfiguration c;
    c.rackMatchDistanceDelay = 0.05f;
    struct Case {
        Vector3 cell, impact;
        float expected;
    };
    // The delay is the straight-line distance times 0.05 per unit: (3, 4, 0) is 5 away, giving
    // 0.25, and (1, 2, 2) is 3 away, giving 0.15. Swapping cell and impact changes nothing.
    const std::vector<Case> cases = {
        {{2, 3, 0}, {2, 3, 0}, 0.0f},   // the impact cell itself
        {{3, 4, 0}, {0, 0, 0}, 0.25f},  // 5 away
        {{0, 0, 0}, {3, 4, 0}, 0.25f},
        {{1, 2, 2}, {0, 0, 0}, 0.15f},  // 3 away in depth too
    };
    for (const auto& k : cases) EXPECT_NEAR(c.GetMatchDelay(k.cell, k.impact), k.expected, 1e-6f);
    c.rackMatchDistanceDelay = 0.0f;
    // A factor of 0 switches the delay off, however far the cell is.
    EXPECT_FLOAT_EQ(c.GetMatchDelay({9, 9, 0}, {0, 0, 0}), 0.0f);
}

TEST(VfxManagerConfiguration, SetsTheIdleWobbleShaderGlobals) {
    kq::qb::bubbleshooter::ShaderGlobals globals;
    VfxManagerConfiguration c;
    c.SetupShaderGlobals(globals);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleIntensity"), 1.0f);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleFrequency"), 5.0f);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleSpeed"), 1.0f);
    c.rackIdleIntensity = 0.25f;
    c.rackIdleFrequency = 2.0f;
    c.rackIdleSpeed = 3.0f;
    // The globals are copies made at the time of the call, so changed fields take effect only
    // after calling again, which overwrites the earlier values.
    c.SetupShaderGlobals(globals);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleIntensity"), 0.25f);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleFrequency"), 2.0f);
    EXPECT_EQ(globals.GetGlobalFloat("_RackIdleSpeed"), 3.0f);
}

class Renderer final : public kq::qb::bubbleshooter::IPropertyBlockRenderer {
public:
    // Stores a copy of the block for each call. The animation goes on writing to one shared block,
    // so keeping references would make every entry show the last state.
    void SetPropertyBlock(const MaterialPropertyBlock& block) override { applied.push_back(block); }
    std::vector<MaterialPropertyBlock> applied;
};

// Everything one dissolve needs to run. The loop is declared before the tween manager that is
// built from it, and is destroyed after it.
struct Dissolve {
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    Renderer renderer;
    std::shared_ptr<MaterialPropertyBlock> block = std::make_shared<MaterialPropertyBlock>();
    int completed = 0;
    tween::Tween Play(const DissolveAnimConfiguration& c, int count, int index, float delay) {
        // The callback captures this, so the object must stay where it is for as long as the tween
        // may still complete.
        return c.Do(block, renderer, count, index, delay, [this] { ++completed; });
    }
};

TEST(DissolveAnimConfiguration, WritesCountAndIndexOnlyWhenGiven) {
    struct Case {
        int count, index;
        std::optional<float> expectedCount, expectedIndex;
    };
    // The count is written as its reciprocal, the size of one cell: 8 gives 1 / 8 = 0.125. The
    // index is written as it is, and -1 leaves either one out.
    const std::vector<Case> cases = {
        {8, 3, 0.125f, 3.0f},
        {1, 0, 1.0f, 0.0f},
        {-1, -1, std::nullopt, std::nullopt},
        {0, 2, std::nullopt, 2.0f},  // no cell size for a count of 0
    };
    for (const auto& k : cases) {
        Dissolve d;
        DissolveAnimConfiguration c;
        c.dissolveScale = 2.5f;
        d.Play(c, k.count, k.index, 0.0f);
        // No frame has run yet, so these values must already be written when Play returns. A
        // missing property reads as nullopt, which differs from a written 0.
        EXPECT_EQ(d.block->GetFloat(ShaderUtils::CountPropertyId()), k.expectedCount) << k.count;
        EXPECT_EQ(d.block->GetFloat(ShaderUtils::IndexPropertyId()), k.expectedIndex) << k.index;
        EXPECT_EQ(d.block->GetFloat(ShaderUtils::DissolveScalePropertyId()), 2.5f);
        // Random rotation and the mask override were not set, so neither property may appear in
        // the block.
        EXPECT_FALSE(d.block->Has(ShaderUtils::AnglePropertyId()));
        EXPECT_FALSE(d.block->Has(ShaderUtils::MaskPropertyId()));
    }
}

TEST(DissolveAnimConfiguration, TweensTheOffsetWithTheRampAndCompletesOnce) {
    Dissolve d;
    DissolveAnimConfiguration c;
    c.duration = 0.25f;
    c.startDissolve = 0.2f;
    c.endDissolve = 0.8f;
    c.useColorRamp = true;
    // Black at 0 to white at 1 makes each channel equal to the position read, so the red channel
    // below shows where the ramp was sampled.
    c.colorRamp = kq::lib::curves::Gradient({{Color::Black(), 0.0f}, {Color::White(), 1.0f}}, {});
    c.useRandomRotation = true;
    c.overrideDissolveMask = "noiseMask";
    d.Play(c, 4, 1, 0.0f);

    const auto angle = d.block->GetFloat(ShaderUtils::AnglePropertyId());
    ASSERT_TRUE(angle.has_value());
    // The angle is random, so only its range, one full turn, can be checked.
    EXPECT_GE(*angle, 0.0f);
    EXPECT_LE(*angle, 2.0f * std::numbers::pi_v<float>);
    EXPECT_EQ(d.block->GetTexture(ShaderUtils::MaskPropertyId()), "noiseMask");

    // At 60 frames a second this is about 0.67 s, well past the 0.25 s duration, so a second
    // completion would have time to show.
    d.loop.RunFrames(40);
    ASSERT_GE(d.renderer.applied.size(), 2u);
    // Starts below startDissolve so that the first block passes the rising check; the separate
    // check against 0.2 covers the start.
    float previous = 0.0f;
    for (const auto& block : d.renderer.applied) {
        const auto offset = block.GetFloat(ShaderUtils::DissolveOffsetPropertyId());
        ASSERT_TRUE(offset.has_value());
        EXPECT_GE(*offset, previous);
        EXPECT_GE(*offset, 0.2f - 1e-5f);
        const auto add = block.GetColor(ShaderUtils::AddColorPropertyId());
        ASSERT_TRUE(add.has_value());
        EXPECT_NEAR(add->r, *offset, 1e-5f) << "the ramp is read at the dissolve value";
        previous = *offset;
    }
    // The last block must hold the end value itself, or the dissolve would stop just short of it.
    EXPECT_FLOAT_EQ(previous, 0.8f);
    EXPECT_EQ(d.completed, 1);
}

TEST(DissolveAnimConfiguration, WaitsForTheDelayAndSkipsTheRampWhenOff) {
    Dissolve d;
    DissolveAnimConfiguration c;
    c.duration = 0.1f;
    // A ramp is present but useColorRamp is left alone, so a missing add colour comes from the
    // flag and not from an empty ramp.
    c.colorRamp = kq::lib::curves::Gradient({{Color::Red(), 0.0f}}, {});
    d.Play(c, -1, -1, 0.5f);
    d.loop.RunFrames(20);  // a third of a second
    EXPECT_TRUE(d.renderer.applied.empty());
    EXPECT_EQ(d.completed, 0);
    // Makes 50 frames in all, about 0.83 s, which is past the delay and duration together: 0.5 +
    // 0.1 = 0.6 s.
    d.loop.RunFrames(30);
    ASSERT_FALSE(d.renderer.applied.empty());
    EXPECT_EQ(d.renderer.applied.back().GetFloat(ShaderUtils::DissolveOffsetPropertyId()), 1.0f);
    EXPECT_FALSE(d.renderer.applied.back().Has(ShaderUtils::AddColorPropertyId()));
    EXPECT_EQ(d.completed, 1);
}

}  // namespace presentationtest
