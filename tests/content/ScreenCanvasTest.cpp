// The screens' common canvas: the packed ScreenCanvas template builds a camera canvas scaled from
// 1080 x 1920 at match 0.5, with a raycaster and a group, and a screen that nests it (with its
// own fields over the template's) gets all of that on its root.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"

namespace {

TEST(ScreenCanvas, IsACameraCanvasScaledFromTheReferenceAndScreensNestIt) {
    const auto bundle = contenttest::Bundle("commons_ui");
    ASSERT_NE(bundle, nullptr);
    const std::optional<std::string> text = bundle->Text("ScreenCanvas");
    ASSERT_TRUE(text.has_value()) << "ScreenCanvas is not packed into commons_ui";
    // Template::Parse asks this library for the template a screen nests. It knows one name and
    // answers nullopt for any other. The lambda holds text by reference, so it must not stay
    // installed after text is gone.
    engine::Template::SetLibrary([&text](const std::string& name) -> std::optional<nlohmann::json> {
        if (name == "ScreenCanvas") return nlohmann::json::parse(*text);
        return std::nullopt;
    });
    // The order 7 differs from the 0 expected of the plain template, so seeing 7 on the root
    // canvas proves that the screen's field won over the nested one.
    const auto screen = engine::Template::Parse(R"({"name": "SettingsScreen", "template": "ScreenCanvas",
        "fields": {".": {"UI.Canvas": {"sortingOrder": 7}}},
        "children": [{"name": "Title", "components": [{"class": "UI.RectTransform"}]}]})", "SettingsScreen");
    // The library is static state that outlives this test. Clearing it before the next ASSERT
    // means an early return cannot leave a lambda pointing at a dead local.
    engine::Template::SetLibrary({});
    ASSERT_TRUE(screen.has_value());

    const auto plain = engine::Template::Parse(*text, "ScreenCanvas");
    ASSERT_TRUE(plain.has_value());

    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    engine::ComponentRegistry registry;
    ui::RegisterComponents(registry);
    engine::TemplateInstantiator instantiator(scenes, registry);
    struct Case {
        const engine::Template* source;
        int sortingOrder;
    };
    // Both cases go through the same checks and differ in two things, the sorting order and the
    // Title child. The pointers lead into the two optionals, which must stay alive through the
    // loop.
    for (const Case& c : {Case{&*plain, 0}, Case{&*screen, 7}}) {
        engine::GameObject& root = instantiator.Instantiate(*c.source);
        SCOPED_TRACE(root.Name());
        auto* canvas = root.GetComponent<ui::Canvas>();
        auto* scaler = root.GetComponent<ui::CanvasScaler>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->sortingOrder, c.sortingOrder);
        EXPECT_EQ(scaler->uiScaleMode, ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, (engine::Vector2{1080, 1920}));
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
        EXPECT_NE(root.GetComponent<ui::GraphicRaycaster>(), nullptr);
        EXPECT_NE(root.GetComponent<ui::CanvasGroup>(), nullptr);
        // The expected value is computed by address: true for the nesting screen, false for the
        // plain template, where Find must return null.
        EXPECT_EQ(root.GetTransform().Find("Title") != nullptr, c.source == &*screen) << "the screen's own children";
    }
}

}  // namespace
