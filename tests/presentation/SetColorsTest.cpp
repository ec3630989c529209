/*
 * Checks how the SetColors component tints particle systems, going through the template path that
 * game content takes. Burst writes the template text, SetColorsScene parses and instantiates it,
 * and the tests then call Set with a bubble colour and read the particle settings back. White
 * stands for "untouched" throughout, so a wrongly tinted system or module shows up as a colour
 * that is not white. Faults in the template's settings are looked for in the captured log right
 * after instantiation, before any call to Set. Table rows run in a fresh scene, which keeps log
 * entries and tints from leaking into the next row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderComponents.hpp"
#include "presentation/art/TemplateReferences.hpp"
#include "presentation/effects/SetColors.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using BubbleColor = kq::lib::rack::BubbleColor;
using engine::Color;

// These must agree with the r, g, b, a values written in the JSON below, and none may equal white,
// which the tests read as "not coloured".
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};

// A burst effect: SetColors on the root tints two of its three particle systems ("Sparks" and
// "Sparks/Puff"); "Smoke" is not a target. Colour 1 is red (gradient red to blue), colour 2 green.
std::string Burst(const std::string& typeAndMode, const std::string& settings = R"(
    "colorSettings": [ { "bubbleColor": 1, "color": {"r":1,"g":0,"b":0,"a":1} },
                       { "bubbleColor": 2, "color": {"r":0,"g":1,"b":0,"a":1} } ],
    "gradientSettings": [ { "bubbleColor": 1, "gradient": { "start": {"r":1,"g":0,"b":0,"a":1},
                                                            "end": {"r":0,"g":0,"b":1,"a":1} } },
                          { "bubbleColor": 2, "gradient": { "start": {"r":0,"g":1,"b":0,"a":1},
                                                            "end": {"r":1,"g":1,"b":0,"a":1} } } ],)") {
    // The comma is added only when typeAndMode has text, because a leading comma would make the
    // JSON invalid. The settings string gets no such help: it must end in its own comma or be
    // empty, since "targets" follows it directly.
    return R"({ "name": "BubbleBurst",
      "components": [ { "class": "KQ.QB.BubbleShooter.SetColors", "fields": { )" +
           typeAndMode + (typeAndMode.empty() ? "" : ",") + settings + R"(
          "targets": ["Sparks", "Sparks/Puff"] } } ],
      "children": [
        { "name": "Sparks", "components": [ { "class": "Render.ParticleSystem", "fields": { "playOnAwake": false } } ],
          "children": [ { "name": "Puff", "components": [ { "class": "Render.ParticleSystem",
                                                            "fields": { "playOnAwake": false } } ] } ] },
        { "name": "Smoke", "components": [ { "class": "Render.ParticleSystem", "fields": { "playOnAwake": false } } ] } ] })";
}

// Holds what a template needs to become live objects. Members are initialised in declaration
// order, so the loop comes before the scene manager built on it, and the registry before the
// instantiator. The log comes first and therefore outlives the rest.
struct SetColorsScene {
    SetColorsScene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        // Both registrations have to precede Instantiate, because the template names its
        // components as strings: "Render.ParticleSystem" and "KQ.QB.BubbleShooter.SetColors".
        render::RegisterComponents(registry);
        bs::RegisterEffectComponents(registry);
    }
    // The instance of the template, or null when the template does not parse.
    engine::GameObject* Instantiate(const std::string& json, const std::string& name = "BubbleBurst") {
        // The name given here is separate from the "name" inside the JSON. The test for refused
        // fields passes a different one and expects to find it in the error message.
        const auto t = engine::Template::Parse(json, name);
        if (!t) return nullptr;
        return &instantiator.Instantiate(*t);
    }
    static const render::ParticleSettings& Particles(engine::GameObject& root, const char* path) {
        // The path is relative to the root, so "Sparks/Puff" is a grandchild. Both lookups are
        // dereferenced directly: the path must name an object of the template that has a
        // ParticleSystem.
        return kq::art::FindByPath(root.GetTransform(), path)->GetGameObject().GetComponent<render::ParticleSystem>()->Settings();
    }
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    engine::ComponentRegistry registry;
    engine::TemplateInstantiator instantiator{scenes, registry};
};

// Compares four colour fields per target, not just the tinted ones, so that writing to the wrong
// module fails as surely as writing the wrong colour.
TEST(SetColors, ColoursTheTargetsByColourOrGradientInEitherMode) {
    struct Case {
        const char* typeAndMode;
        BubbleColor color;
        Color start, end;  // what the chosen module takes: a constant is start == end
        // True for mode 1, where the colours are expected at birth and death instead of in the
        // start colour range.
        bool overLifetime;
    };
    const Case cases[] = {
        {R"("type": 0, "mode": 0)", BubbleColor::Color1, kRed, kRed, false},
        {R"("type": 0, "mode": 0)", BubbleColor::Color2, kGreen, kGreen, false},
        {R"("type": 0, "mode": 1)", BubbleColor::Color2, kGreen, kGreen, true},
        {R"("type": 1, "mode": 0)", BubbleColor::Color1, kRed, kBlue, false},
        {R"("type": 1, "mode": 1)", BubbleColor::Color2, kGreen, kYellow, true},
        {"", BubbleColor::Color1, kRed, kRed, false},  // defaults: Color, StartColor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeAndMode) + " colour " + std::to_string(static_cast<int>(c.color)));
        SetColorsScene scene;
        const engine::CaptureLogSink& log = scene.log;
        engine::GameObject* root = scene.Instantiate(Burst(c.typeAndMode));
        ASSERT_NE(root, nullptr);
        auto* setColors = root->GetComponent<bs::SetColors>();
        ASSERT_NE(setColors, nullptr);
        // The search text must match the spacing used in the table. The row with no type does not
        // contain it and so counts as colour mode, which is the default being tested.
        EXPECT_EQ(setColors->IsColorMode(), std::string(c.typeAndMode).find("\"type\": 1") == std::string::npos);
        setColors->Set(c.color);
        for (const char* path : {"Sparks", "Sparks/Puff"}) {
            SCOPED_TRACE(path);
            const auto& p = SetColorsScene::Particles(*root, path);
            // The module that was not chosen must stay white. For type 1, mode 0 and colour 1 this
            // expects a start range from red to blue with white at birth and death; for type 1,
            // mode 1 and colour 2 it expects a white start range, green at birth and yellow at
            // death.
            const Color startMin = c.overLifetime ? Color::White() : c.start;
            const Color startMax = c.overLifetime ? Color::White() : c.end;
            const Color birth = c.overLifetime ? c.start : Color::White();
            const Color death = c.overLifetime ? c.end : Color::White();
            EXPECT_EQ(p.startColorMin, startMin);
            EXPECT_EQ(p.startColorMax, startMax);
            EXPECT_EQ(p.colorAtBirth, birth);
            EXPECT_EQ(p.colorAtDeath, death);
        }
        // Smoke has a particle system but is not listed in "targets", so it shows that Set follows
        // the list rather than tinting every system below the root.
        const auto& smoke = SetColorsScene::Particles(*root, "Smoke");
        EXPECT_EQ(smoke.startColorMin, Color::White());
        EXPECT_EQ(smoke.colorAtBirth, Color::White());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

// Sets a known colour first and an unlisted one second. Without the first call, "changes nothing"
// could not be told apart from "resets to white".
TEST(SetColors, AColourWithoutASettingChangesNothing) {
    struct Case {
        const char* typeAndMode;
        BubbleColor color;
    };
    // The fixture has settings for colours 1 and 2 only; Random finds nothing unless listed.
    const Case cases[] = {
        {R"("type": 0, "mode": 0)", BubbleColor::Color3},
        {R"("type": 0, "mode": 1)", BubbleColor::Random},
        {R"("type": 1, "mode": 0)", BubbleColor::Rainbow},
        {R"("type": 1, "mode": 1)", BubbleColor::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeAndMode);
        SetColorsScene scene;
        engine::GameObject* root = scene.Instantiate(Burst(c.typeAndMode));
        ASSERT_NE(root, nullptr);
        auto* setColors = root->GetComponent<bs::SetColors>();
        setColors->Set(BubbleColor::Color1);
        setColors->Set(c.color);
        // Still what colour 1 gave.
        const auto& p = SetColorsScene::Particles(*root, "Sparks");
        // The mode decides which field received the first colour, so the check has to read birth
        // for mode 1 and the start range for mode 0.
        const bool overLifetime = std::string(c.typeAndMode).find("\"mode\": 1") != std::string::npos;
        // Red fits both types: it is colour 1's plain colour and also the start of its red to blue
        // gradient.
        EXPECT_EQ(overLifetime ? p.colorAtBirth : p.startColorMin, kRed);
    }
}

// Random is looked up by its value, -1, like the other colours, not used to pick an entry by
// chance. The list also holds a green entry for colour 3, so a pick from the list could give green
// where blue is required.
TEST(SetColors, TheRandomEntryIsFoundWhenTheSettingsHaveOne) {
    SetColorsScene scene;
    engine::GameObject* root = scene.Instantiate(Burst(R"("type": 0, "mode": 0)", R"(
        "colorSettings": [ { "bubbleColor": 3, "color": {"r":0,"g":1,"b":0,"a":1} },
                           { "bubbleColor": -1, "color": {"r":0,"g":0,"b":1,"a":1} } ],)"));
    ASSERT_NE(root, nullptr);
    root->GetComponent<bs::SetColors>()->Set(BubbleColor::Random);
    EXPECT_EQ(SetColorsScene::Particles(*root, "Sparks/Puff").startColorMin, kBlue);
}

TEST(SetColors, AnEmptyArrayOfTheActiveTypeIsFilledInUnsignedColourOrder) {
    // Random is -1, which is the largest value when compared as unsigned, so it comes last. In
    // signed order it would come before None.
    const std::vector<BubbleColor> expected = {BubbleColor::None,   BubbleColor::Color1, BubbleColor::Color2,
                                               BubbleColor::Color3, BubbleColor::Color4, BubbleColor::Color5,
                                               BubbleColor::Color6, BubbleColor::Rainbow, BubbleColor::Random};
    struct Case {
        const char* typeAndMode;
        // Pasted into the template by Burst, so it ends in a comma or is empty.
        const char* settings;
        bool colorsFilled, gradientsFilled;
    };
    const Case cases[] = {
        // The active type's array is filled; the other one is left as it was.
        {R"("type": 0)", R"("colorSettings": [], "gradientSettings": [],)", true, false},
        {R"("type": 1)", R"("colorSettings": [], "gradientSettings": [],)", false, true},
        {R"("type": 1)", "", false, true},  // missing arrays count as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeAndMode) + c.settings);
        SetColorsScene scene;
        const engine::CaptureLogSink& log = scene.log;
        engine::GameObject* root = scene.Instantiate(Burst(c.typeAndMode, c.settings));
        ASSERT_NE(root, nullptr);
        const auto* setColors = root->GetComponent<bs::SetColors>();
        std::vector<BubbleColor> colors, gradients;
        for (const auto& s : setColors->colorSettings) {
            colors.push_back(s.bubbleColor);
            // Filled entries start out white, so a colour that nobody has edited yet tints nothing
            // visibly.
            EXPECT_EQ(s.color, Color::White());
        }
        for (const auto& s : setColors->gradientSettings) {
            gradients.push_back(s.bubbleColor);
            EXPECT_EQ(s.gradient.start, Color::White());
            EXPECT_EQ(s.gradient.end, Color::White());
        }
        // Comparing whole vectors checks order, completeness and the absence of repeats in one
        // step, and an empty vector for the inactive type.
        EXPECT_EQ(colors, c.colorsFilled ? expected : std::vector<BubbleColor>{});
        EXPECT_EQ(gradients, c.gradientsFilled ? expected : std::vector<BubbleColor>{});
        // Filling an empty array is normal and must not be logged as an error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

// Set is not called here, so the report has to come from instantiating the template.
TEST(SetColors, ADuplicatedColourOfTheActiveTypeIsReported) {
    struct Case {
        const char* typeAndMode;
        const char* settings;
        bool reported;
        // Counts colorSettings even in rows where gradients are active. The third row gives
        // gradients only, hence 0.
        size_t colorEntries;
    };
    // Colour 2 appears twice among the colours while the gradients have a single entry. The same
    // text must therefore give an error under type 0 and none under type 1.
    const char* duplicatedColors = R"("colorSettings": [ { "bubbleColor": 2 }, { "bubbleColor": 4 }, { "bubbleColor": 2 } ],
        "gradientSettings": [ { "bubbleColor": 1 } ],)";
    const Case cases[] = {
        {R"("type": 0)", duplicatedColors, true, 3},
        {R"("type": 1)", duplicatedColors, false, 3},  // the gradients are active and have no duplicate
        {R"("type": 1)", R"("gradientSettings": [ { "bubbleColor": -1 }, { "bubbleColor": -1 } ],)", true, 0},
        {R"("type": 0)", R"("colorSettings": [ { "bubbleColor": 0 }, { "bubbleColor": -1 } ],)", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeAndMode) + c.settings);
        SetColorsScene scene;
        const engine::CaptureLogSink& log = scene.log;
        engine::GameObject* root = scene.Instantiate(Burst(c.typeAndMode, c.settings));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(log.Contains("Color settings have duplicated entries", engine::LogLevel::Error), c.reported);
        // The exact count rules out a second message for the same duplicate and unrelated errors
        // from the template.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.reported ? 1u : 0u);
        // Reported only: the entries stay as the template gave them.
        EXPECT_EQ(root->GetComponent<bs::SetColors>()->colorSettings.size(), c.colorEntries);
    }
}

TEST(SetColors, ATypeOrModeOutsideItsEnumerationIsRefusedNamingTemplateAndField) {
    struct Case {
        const char* typeAndMode;
        const char* field;
    };
    // The valid values are 0 and 1 for both fields. The rows try the neighbours 2 and -1, a value
    // further off, and a string where a number belongs.
    const Case cases[] = {
        {R"("type": 2, "mode": 0)", "\"type\""},
        {R"("type": -1, "mode": 0)", "\"type\""},
        {R"("type": 0, "mode": 2)", "\"mode\""},
        {R"("type": 1, "mode": 7)", "\"mode\""},
        {R"("type": "Gradient", "mode": 0)", "\"type\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeAndMode);
        SetColorsScene scene;
        const engine::CaptureLogSink& log = scene.log;
        // This name differs from the "BubbleBurst" in the JSON, so finding it in the message
        // proves that the error carries the name given to the template. The object is still
        // created; only the component's fields are refused.
        engine::GameObject* root = scene.Instantiate(Burst(c.typeAndMode), "PowerCenterBlast");
        ASSERT_NE(root, nullptr);
        bool named = false;
        for (const auto& entry : log.Entries()) {
            // Level, template name and field must occur in one and the same entry. The field is
            // searched with its quotes, so a longer word that merely contains it does not match.
            if (entry.level == engine::LogLevel::Error && entry.message.find("PowerCenterBlast") != std::string::npos &&
                entry.message.find(c.field) != std::string::npos) {
                named = true;
            }
        }
        EXPECT_TRUE(named) << "no error naming the template and " << c.field;
        // Nothing of the refused fields is taken: no settings, no targets, and Set colours nothing.
        auto* setColors = root->GetComponent<bs::SetColors>();
        ASSERT_NE(setColors, nullptr);
        EXPECT_TRUE(setColors->colorSettings.empty());
        EXPECT_TRUE(setColors->gradientSettings.empty());
        EXPECT_TRUE(setColors->targets.empty());
        // The template did list red for colour 1. White afterwards shows that neither the settings
        // nor the targets were taken, and that Set copes with empty lists.
        setColors->Set(BubbleColor::Color1);
        EXPECT_EQ(SetColorsScene::Particles(*root, "Sparks").startColorMin, Color::White());
        EXPECT_EQ(SetColorsScene::Particles(*root, "Sparks").colorAtBirth, Color::White());
    }
}

TEST(SetColors, ATargetWithoutAParticleSystemIsReportedAndSkipped) {
    SetColorsScene scene;
    const engine::CaptureLogSink& log = scene.log;
    std::string json = Burst(R"("type": 0, "mode": 0)");
    // The closing bracket ties the match to the end of the "targets" list. The text must occur in
    // Burst's output: if find failed, replace would throw std::out_of_range.
    const std::string puff = R"("Sparks/Puff"])";
    json.replace(json.find(puff), puff.size(), R"("Nowhere"])");
    engine::GameObject* root = scene.Instantiate(json);
    ASSERT_NE(root, nullptr);
    // The index counts from zero, so "Nowhere", the second target, is targets[1].
    EXPECT_TRUE(log.Contains("targets[1]", engine::LogLevel::Error));
    root->GetComponent<bs::SetColors>()->Set(BubbleColor::Color2);
    // The valid target is still tinted. Puff has left the list and stays white although its parent
    // is coloured, so a tint does not spread to children.
    EXPECT_EQ(SetColorsScene::Particles(*root, "Sparks").startColorMin, kGreen);
    EXPECT_EQ(SetColorsScene::Particles(*root, "Sparks/Puff").startColorMin, Color::White());
}

}  // namespace
