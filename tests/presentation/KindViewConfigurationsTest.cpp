/*
 * Checks the settings that tell each kind of bubble how to look: clip, collectible and critter
 * lookups, palette colours written or tweened into a property block, and the reading of a whole
 * collection from JSON. In that reading a class registry builds each entry as the class it names,
 * and the entry is later found by the tag component on a cell. Most checks run over tables of
 * cases, with a log sink where a warning is part of the result. The last test covers the list of
 * view signals and their declaration on a bus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/RescueCharacterTag.hpp"
#include "board/components/tags/RotatorTag.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/serialization/JsonCodec.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/views/Extensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;
using kq::lib::rack::BubbleColor;
using kq::lib::utils::ShaderUtils;

// The name goes into the data field, so a test can tell which list entry a lookup returned.
bs::Clip ClipNamed(const std::string& name) {
    bs::Clip clip;
    clip.data = name;
    return clip;
}

// Turns a missing clip into readable text, so a failed case prints a message instead of following
// a null pointer.
std::string DataOf(const bs::Clip* clip) { return clip == nullptr ? "null" : clip->data; }

TEST(KindViewConfigurations, ClampedClipLookupsCases) {
    bs::DurableBubbleEntityViewConfiguration durable;
    durable.idleCLips = {ClipNamed("d1"), ClipNamed("d2"), ClipNamed("d3")};
    bs::HopperThiefEntityViewConfiguration thief;
    thief.counterChangeClips = {ClipNamed("t0"), ClipNamed("t1")};
    bs::SpawnerEntityViewConfiguration spawner;
    spawner.impactClips = {ClipNamed("s0"), ClipNamed("s1"), ClipNamed("s2")};
    // The table holds pointers, not copies, so the three configurations must stay alive and
    // unchanged until the loop has run.
    struct Case {
        const char* name;
        const bs::Clip* clip;
        const char* expected;
    };
    // The durable lookup counts from 1 and the other two from 0. Health 9 becomes index 8 and is
    // held at 2, giving "d3"; counter 5 is held at index 1, giving "t1".
    const Case cases[] = {
        {"health 1 is the first", durable.GetIdleClip(1), "d1"},
        {"health 2 is the second", durable.GetIdleClip(2), "d2"},
        {"health 0 clamps to the first", durable.GetIdleClip(0), "d1"},
        {"negative health clamps to the first", durable.GetIdleClip(-4), "d1"},
        {"health above the length gives the last", durable.GetIdleClip(9), "d3"},
        {"counter -1 (just counting) gives the first", thief.GetCounterChangeClip(-1), "t0"},
        {"counter 1 is index 1", thief.GetCounterChangeClip(1), "t1"},
        {"counter beyond gives the last", thief.GetCounterChangeClip(5), "t1"},
        {"count 0 is index 0", spawner.GetImpactClip(0), "s0"},
        {"count 2 is index 2", spawner.GetImpactClip(2), "s2"},
        {"count beyond gives the last", spawner.GetImpactClip(3), "s2"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataOf(c.clip), c.expected) << c.name;

    engine::CaptureLogSink log;
    // With no entries there is no index to clamp to, so the result is null and callers have to
    // handle it.
    EXPECT_EQ(durable.GetImpactClip(1), nullptr);  // an empty list is an authoring error: logged, nothing
    EXPECT_TRUE(log.Contains("the clip list is empty"));
}

TEST(KindViewConfigurations, GetCollectibleCases) {
    using kq::qb::bubbleshooter::CollectibleType;
    struct Case {
        const char* name;
        std::vector<bs::EventCollectible> entries;
        CollectibleType asked;
        std::optional<std::string> expected;
    };
    // The search goes from the entry of the asked type to the None entry and then gives up. A list
    // with just a Cupcake entry gives nothing when None is asked for: another type is not used as
    // a stand-by.
    const Case cases[] = {
        {"the entry of the type", {{CollectibleType::None, "none"}, {CollectibleType::Cupcake, "cake"}}, CollectibleType::Cupcake, "cake"},
        {"the first entry of the type wins", {{CollectibleType::Cupcake, "a"}, {CollectibleType::Cupcake, "b"}}, CollectibleType::Cupcake, "a"},
        {"no entry: the None entry", {{CollectibleType::None, "none"}}, CollectibleType::Cupcake, "none"},
        {"an entry without texture: the None entry", {{CollectibleType::Cupcake, ""}, {CollectibleType::None, "none"}}, CollectibleType::Cupcake, "none"},
        {"neither: nothing", {{CollectibleType::Cupcake, "cake"}}, CollectibleType::None, std::nullopt},
        {"an empty list: nothing", {}, CollectibleType::Cupcake, std::nullopt},
    };
    for (const Case& c : cases) {
        bs::CollectibleBubbleEntityViewConfiguration config;
        config.collectibles = c.entries;
        EXPECT_EQ(config.GetCollectible(c.asked), c.expected) << c.name;
    }
}

TEST(KindViewConfigurations, GetCritterCasesAndTheShortListMend) {
    bs::RescueCharacterBubbleEntityViewConfiguration six;
    six.critters = {"c1", "c2", "c3", "c4", "c5", "c6"};
    bs::RescueCharacterBubbleEntityViewConfiguration four;
    four.critters = {"c1", "c2", "c3", "c4"};
    struct Case {
        const char* name;
        // Held by reference, so the two configurations above must outlive the table.
        const bs::RescueCharacterBubbleEntityViewConfiguration& config;
        BubbleColor color;
        std::optional<std::string> expected;
        // Null means that the lookup must log nothing at all.
        const char* warning;
    };
    // Color1 is index 0, so Color5 asks for index 4; the list of four ends at index 3, and the
    // answer is a warning with no critter.
    const Case cases[] = {
        {"Color1 is the first", six, BubbleColor::Color1, "c1", nullptr},
        {"Color6 is the sixth", six, BubbleColor::Color6, "c6", nullptr},
        {"None has none", six, BubbleColor::None, std::nullopt, "No rescue character for None!"},
        {"Rainbow has none", six, BubbleColor::Rainbow, std::nullopt, "No rescue character for Rainbow!"},
        {"a short list: Color4 still there", four, BubbleColor::Color4, "c4", nullptr},
        {"a short list: Color5 missing, no read past the end", four, BubbleColor::Color5, std::nullopt,
         "No rescue character for Color5!"},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps a warning from one lookup out of the next one's check.
        engine::CaptureLogSink log;
        EXPECT_EQ(c.config.GetCritter(c.color), c.expected) << c.name;
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.name;
        }
    }
}

// Puts the value into a different channel for each colour: red for main, green for alt, blue for
// core. A colour written under the wrong shader name would then read as 0 in the channel checked.
bs::BubbleColorConfiguration Set(BubbleColor color, float v) {
    bs::BubbleColorConfiguration set;
    set.bubbleColor = color;
    set.mainColor = {v, 0.0f, 0.0f, 1.0f};
    set.altColor = {0.0f, v, 0.0f, 1.0f};
    set.coreColor = {0.0f, 0.0f, v, 1.0f};
    set.shadowColor = {v, v, v, 0.5f};
    return set;
}

TEST(Extensions, SetBubblePropertiesWritesTheFirstSetOfTheColourByShaderNames) {
    bs::BubbleColorConfigurationCollection palette;
    // Color2 is listed twice, with 0.2 and 0.9, so the values below show that the first set is
    // used.
    palette.bubbleColorConfigurations = {Set(BubbleColor::Color1, 0.1f), Set(BubbleColor::Color2, 0.2f),
                                         Set(BubbleColor::Color2, 0.9f)};
    render::MaterialPropertyBlock block;
    // An ASSERT, because the lines below follow the colour results without checking that they are
    // there.
    ASSERT_TRUE(bs::entityview::Extensions::SetBubbleProperties(block, palette, BubbleColor::Color2));
    EXPECT_FLOAT_EQ(block.GetColor(render::Shader::PropertyToID("_Color"))->r, 0.2f);
    EXPECT_FLOAT_EQ(block.GetColor(render::Shader::PropertyToID("_AltColor"))->g, 0.2f);
    // The core colour goes to the shader under the name _CausticColor, so it is the blue channel
    // that is read here.
    EXPECT_FLOAT_EQ(block.GetColor(render::Shader::PropertyToID("_CausticColor"))->b, 0.2f);
    EXPECT_FLOAT_EQ(block.GetColor(render::Shader::PropertyToID("_ShadowColor"))->a, 0.5f);
    // A colour without a set leaves the block as it was.
    EXPECT_FALSE(bs::entityview::Extensions::SetBubbleProperties(block, palette, BubbleColor::Color5));
    EXPECT_FLOAT_EQ(block.GetColor(render::Shader::PropertyToID("_Color"))->r, 0.2f);
}

TEST(Extensions, TweenBubbleColorsInterpolatesAndZeroDurationWritesTheTarget) {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    scenes.RegisterScene("level", 0, {});
    scenes.LoadScene("level", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    auto& object = scenes.CreateObject("Bubble");
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    // Its token ties the tweens to this object's life. It lasts until the test ends, unlike the
    // short one further down.
    engine::Lifetime owner;
    const int main = render::Shader::PropertyToID("_Color");

    render::MaterialPropertyBlock halfway;
    // Red goes from 0 to 1 in one second, so 30 frames of 1/60 s bring it to 0.5. The margin of
    // 0.04 is a little over two frames, each worth about 0.017.
    bs::entityview::Extensions::TweenBubbleColors(renderer, halfway, Set(BubbleColor::Color1, 0.0f), Set(BubbleColor::Color2, 1.0f),
                                                  1.0f, tween::Ease::Linear, owner.Token());
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(halfway.GetColor(main));
    EXPECT_NEAR(halfway.GetColor(main)->r, 0.5f, 0.04f);

    render::MaterialPropertyBlock instant;
    bs::entityview::Extensions::TweenBubbleColors(renderer, instant, Set(BubbleColor::Color1, 0.0f), Set(BubbleColor::Color2, 1.0f),
                                                  0.0f, tween::Ease::Linear, owner.Token());
    // One frame is enough for a tween without duration to stand at its end value.
    loop.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(instant.GetColor(main));
    EXPECT_FLOAT_EQ(instant.GetColor(main)->r, 1.0f);
    EXPECT_FLOAT_EQ(renderer.PropertyBlock().GetColor(main)->r, 1.0f);  // the block reached the renderer

    // A view reset ends its tween: nothing more is written.
    render::MaterialPropertyBlock cut;
    engine::Lifetime shortLived;
    bs::entityview::Extensions::TweenBubbleColors(renderer, cut, Set(BubbleColor::Color1, 0.0f), Set(BubbleColor::Color2, 1.0f),
                                                  1.0f, tween::Ease::Linear, shortLived.Token());
    // Ended before any frame has run, so the block must hold no colour at all, not even the
    // starting one. The 90 frames that follow are 1.5 s, longer than the tween would have lasted.
    shortLived.End();
    for (int i = 0; i < 90; ++i) loop.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(cut.GetColor(main));
}

// Builds the registry on the first call and shares it between tests. It is never deleted, so it
// stays usable however late in the process it is called. The components are registered along with
// the configurations because the JSON names both, tags and types, by class name.
kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry* classes = [] {
        auto* r = new kq::lib::registry::ClassRegistry();
        kq::lib::rack::components::RegisterRackComponents(*r);
        bs::RegisterEntityViewConfigurations(*r);
        return r;
    }();
    return *classes;
}

// Creates the collection by its class name and fills it from the text. Returns null if the class
// cannot be made or the reading fails, so a partly read collection does not reach the caller. The
// error text is passed on to the read alone; a failed creation leaves it as it was.
std::shared_ptr<bs::EntityViewConfigurationCollection> ReadCollection(const std::string& text, std::string& error) {
    auto made = Classes().Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
    auto collection = std::dynamic_pointer_cast<bs::EntityViewConfigurationCollection>(made);
    if (!collection) return nullptr;
    if (!Classes().Read<kq::lib::configuration::IConfiguration>(kq::lib::serialization::Json::parse(text), *collection, error)) {
        return nullptr;
    }
    return collection;
}

TEST(EntityViewConfigurationCollection, ReadsEachEntryAsTheClassItNames) {
    const std::string text = R"({"viewConfigs": [
      {"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag",
       "type": "KQ.QB.BubbleShooter.EntityView.ColoredBubbleEntityViewConfiguration",
       "config": {"prefab": "ColoredBubbleView", "memoryPoolSettings": {"InitialSize": 4, "MaxSize": 9, "ExpandMethod": 0},
                  "colors": {"bubbleColorConfigurations": [{"bubbleColor": 3, "mainColor": {"r": 0.5, "g": 0, "b": 0, "a": 1}}]}}},
      {"tag": "KQ.Lib.Rack.Components.Tags.RotatorTag",
       "type": "KQ.QB.BubbleShooter.EntityView.RotatorEntityViewConfiguration",
       "config": {"prefab": "RotatorView", "rotatorBubbleMoveDuration": 0.25, "rotatorBubbleMoveEasing": 3,
                  "idleClip": {"data": "rot_idle", "speed": 0}}}]})";
    // In place before the reading, because the mended clip speed is logged while the entries are
    // read.
    engine::CaptureLogSink log;
    std::string error;
    auto collection = ReadCollection(text, error);
    ASSERT_TRUE(collection) << error;

    kq::lib::rack::HexCellEntity bubble;
    bubble.AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
    // The cell has just the tag, and that is enough to find its entry. The cast then shows that
    // the entry was built as the class named in the JSON and not as a common base.
    const auto* colored = dynamic_cast<const bs::ColoredBubbleEntityViewConfiguration*>(collection->GetConfig(bubble));
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(colored->Prefab(), "ColoredBubbleView");
    EXPECT_EQ(colored->MemoryPoolSettings().InitialSize, 4);
    // The number 3 in the JSON is read as Color3. The ASSERT guards the access on the next line.
    ASSERT_TRUE(colored->Colors().GetBubbleColorConfig(BubbleColor::Color3));
    EXPECT_FLOAT_EQ(colored->Colors().GetBubbleColorConfig(BubbleColor::Color3)->mainColor.r, 0.5f);

    kq::lib::rack::HexCellEntity rotator;
    rotator.AddComponent<kq::lib::rack::components::tags::RotatorTag>();
    const auto* turning = dynamic_cast<const bs::RotatorEntityViewConfiguration*>(collection->GetConfig(rotator));
    ASSERT_NE(turning, nullptr);
    EXPECT_FLOAT_EQ(turning->RotatorBubbleMoveDuration(), 0.25f);
    // The easing is given as the number 3 in the JSON, so the numeric values of the enum are part
    // of the file format and must not be reordered.
    EXPECT_EQ(turning->RotatorBubbleMoveEasing(), tween::Ease::InOutSine);
    // A clip that would never complete is mended where it is read.
    EXPECT_FLOAT_EQ(turning->IdleClip().speed, 1.0f);
    EXPECT_TRUE(log.Contains("idleClip.speed"));
}

TEST(EntityViewConfigurationCollection, RefusesUnknownClassesAndDoubleTags) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // The first two cases end in the same message for different reasons: one class is unknown to
    // the registry, the other is registered but is not a view configuration. The wrong field type
    // is reported with the place of its entry, viewConfigs[0].config.
    const Case cases[] = {
        {"a configuration class that is not registered",
         R"({"viewConfigs": [{"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "type": "Some.Other.Class"}]})",
         "is not a view configuration class"},
        {"a class that is no view configuration",
         R"({"viewConfigs": [{"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "type": "KQ.QB.BubbleShooter.EntityViewConfigurationCollection"}]})",
         "is not a view configuration class"},
        {"an entry without type", R"({"viewConfigs": [{"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag"}]})",
         "\"tag\" and \"type\""},
        {"a tag given twice",
         R"({"viewConfigs": [{"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "type": "KQ.QB.BubbleShooter.EntityView.ColoredBubbleEntityViewConfiguration"},
                             {"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "type": "KQ.QB.BubbleShooter.EntityView.ColorBombEntityViewConfiguration"}]})",
         "two entries"},
        {"a field of the wrong type",
         R"({"viewConfigs": [{"tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "type": "KQ.QB.BubbleShooter.EntityView.ColorBombEntityViewConfiguration", "config": {"texture": 5}}]})",
         "viewConfigs[0].config"},
    };
    for (const Case& c : cases) {
        engine::CaptureLogSink log;
        std::string error;
        EXPECT_FALSE(ReadCollection(c.text, error)) << c.name;
        // Just a part of the message is compared, so its wording may change around that part.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ViewSignals, SeventeenInOrderFourteenRoutedAndDeclaredOnceEach) {
    // 17 signals less the three named as not routed below leave the 14 counted in the loop.
    EXPECT_EQ(std::tuple_size_v<bs::ViewSignals>, 17u);
    std::vector<std::string> routed;
    // The lambda takes the signal as a template argument and no value, so each type is visited
    // without building a signal. The names are gathered in visiting order, which is why the first
    // and last can be checked.
    bs::ForEachRoutedViewSignal([&]<class S>() { routed.push_back(std::string(di::TypeName<S>())); });
    ASSERT_EQ(routed.size(), 14u);
    EXPECT_NE(routed.front().find("EntityViewUpdateSignal"), std::string::npos);
    EXPECT_NE(routed.back().find("EntityViewRemainingInHopperLaunchSignal"), std::string::npos);
    // Checked while compiling, so a change in the routing of these signals stops the build before
    // any test runs.
    static_assert(!bs::IsRoutedViewSignal<sig::DestroyViewSignal>);
    static_assert(!bs::IsRoutedViewSignal<sig::HitRackTriggerSignal>);
    static_assert(!bs::IsRoutedViewSignal<sig::PowerupLaunchVfxTriggerSignal>);
    static_assert(bs::IsRoutedViewSignal<sig::EntityViewPositionChangedSignal>);

    // Declaring leaves alone what the bus already has (DestroyViewSignal) and declares the rest.
    di::SignalBus bus;
    bus.DeclareSignal<sig::DestroyViewSignal>();
    bs::DeclareViewSignals(bus);
    EXPECT_TRUE(bus.IsDeclared<sig::EntityViewIdleSignal>());
    EXPECT_TRUE(bus.IsDeclared<sig::PowerupLaunchVfxTriggerSignal>());
    // By now the bus has all of them, so a second call must find nothing left to declare and must
    // not throw.
    EXPECT_NO_THROW(bs::DeclareViewSignals(bus));
}

}  // namespace
