#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/ui/TextRenderer.hpp"
#include "platform/ui/WorldLabel.hpp"

namespace {

// A label on a scene object shows its text through the object's sprite renderer: the text's
// picture at the label's height, as wide as the text is; no text hides the renderer (a sprite
// renderer without a picture would fill a plain rectangle).
class WorldLabel : public ::testing::Test {
protected:
    WorldLabel() {
        scenes.RegisterScene("labels", 1, {});
        scenes.LoadScene("labels");
        loop.RunFrame();
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
};

TEST_F(WorldLabel, ShowsItsTextAsTheSpriteOfItsObjectAtItsHeight) {
    ASSERT_TRUE(ui::TextRenderer::Available());
    auto& object = scenes.CreateObject("Seconds");
    auto& label = object.AddComponent<ui::WorldLabel>();
    label.height = 0.5f;
    label.SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    auto* renderer = label.Renderer();
    ASSERT_NE(renderer, nullptr) << "the label added no renderer";
    EXPECT_FALSE(renderer->Enabled()) << "an empty label shows a rectangle";

    struct Case {
        std::string text;
        bool shown;
    };
    float oneDigitWidth = 0.0f;
    for (const auto& c : std::vector<Case>{{"7", true}, {"45", true}, {"", false}, {"120", true}}) {
        label.SetText(c.text);
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_EQ(renderer->Enabled(), c.shown) << "'" << c.text << "'";
        if (!c.shown) {
            EXPECT_EQ(renderer->Sprite(), nullptr);
            continue;
        }
        ASSERT_NE(renderer->Sprite(), nullptr) << c.text;
        EXPECT_EQ(renderer->Sprite(), ui::TextRenderer::Raster(c.text, label.bold, label.pixelSize)) << c.text;
        EXPECT_FLOAT_EQ(renderer->Size().y, 0.5f);
        const float aspect = static_cast<float>(renderer->Sprite()->Width()) / static_cast<float>(renderer->Sprite()->Height());
        EXPECT_NEAR(renderer->Size().x, 0.5f * aspect, 1e-5f) << c.text;
        if (c.text.size() == 1) oneDigitWidth = renderer->Size().x;
        if (c.text.size() > 1) {
            EXPECT_GT(renderer->Size().x, oneDigitWidth * 1.5f) << "a longer text is not wider";
        }
        EXPECT_FLOAT_EQ(renderer->Color().b, 0.4f);
    }
    label.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(renderer->Color().a, 0.5f);
}

// A renderer the template already put on the object (its layer and order) is the one used.
TEST_F(WorldLabel, UsesTheRendererItsObjectAlreadyHas) {
    auto& object = scenes.CreateObject("Seconds");
    auto& own = object.AddComponent<render::SpriteRenderer>();
    own.SetSortingOrder(7);
    auto& label = object.AddComponent<ui::WorldLabel>();
    label.SetText("9");
    EXPECT_EQ(label.Renderer(), &own);
    EXPECT_EQ(object.GetComponents<render::SpriteRenderer>().size(), 1u);
    EXPECT_TRUE(own.Enabled());
}

}  // namespace
