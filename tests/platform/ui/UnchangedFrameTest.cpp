// A canvas in which nothing changes: after a warm-up, the interface's frame (the layout pass and
// an offscreen draw of every canvas) makes no heap allocation and rasterises no text. Changing one
// label rasterises again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TextRenderer.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/common/AllocationCounter.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

using engine::Color;
using uitest::UiScene;

struct StaticCanvas : UiScene {
    StaticCanvas() {
        auto& canvas = AddCanvas();
        canvas.GetGameObject().AddComponent<ui::GraphicRaycaster>();
        auto& root = canvas.GetGameObject();
        AddImage(root, "background", {0, 0}, {200, 100}, {0.1f, 0.1f, 0.2f, 1});
        auto& button = AddImage(root, "button", {5, 70}, {60, 95}, {0.2f, 0.5f, 0.9f, 1});
        button.GetGameObject().AddComponent<ui::Button>();
        auto& caption = AddNode(button.GetGameObject(), "caption", {0, 0}, {55, 25}).AddComponent<ui::RichTextLabel>();
        caption.SetText("<b>Press</b> <color=#FFCC00>me</color>");
        caption.fontSize = 12;
        label = &caption;
        AddImage(root, "toggle", {70, 70}, {90, 90}, Color::White()).GetGameObject().AddComponent<ui::Toggle>();
        auto& slider = AddImage(root, "slider", {100, 75}, {190, 85}, {0.3f, 0.3f, 0.3f, 1});
        slider.GetGameObject().AddComponent<ui::Slider>().SetValueWithoutNotify(0.4f);
        // A clipped list of labelled rows.
        auto& list = AddImage(root, "list", {5, 5}, {195, 60}, {0.2f, 0.2f, 0.3f, 1});
        list.GetGameObject().AddComponent<ui::RectMask>();
        auto& scroll = list.GetGameObject().AddComponent<ui::ScrollRect>();
        auto& content = AddNode(list.GetGameObject(), "content", {0, -145}, {190, 55});
        scroll.SetContent(content.GetComponent<ui::RectTransform>());
        for (int i = 0; i < 10; ++i) {
            auto& row = AddImage(content, "row", {0, 180.0f - 20.0f * static_cast<float>(i)}, {190, 198.0f - 20.0f * static_cast<float>(i)},
                                 {0.3f, 0.3f, 0.4f, 1});
            auto& text = AddNode(row.GetGameObject(), "text", {2, 0}, {188, 18}).AddComponent<ui::RichTextLabel>();
            text.SetText("Row " + std::to_string(i) + " — Größe");
            text.fontSize = 10;
        }
    }
    // The interface's share of a frame.
    void Frame() {
        ui::Canvas::LayoutAll();
        target->DrawFrame();
    }
    ui::RichTextLabel* label = nullptr;
};

TEST(UnchangedFrame, AllocatesNothingAndRasterisesNoTextAfterWarmUp) {
    StaticCanvas s;
    s.Draw();  // makes the target
    for (int i = 0; i < 3; ++i) {
        s.loop.RunFrame();
        s.Frame();
    }
    const std::int64_t allocations = benchsupport::Allocations();
    const auto rasterised = ui::TextRenderer::RasterCount();
    for (int i = 0; i < 20; ++i) s.Frame();
    EXPECT_EQ(benchsupport::Allocations() - allocations, 0) << "heap allocations in 20 unchanged frames";
    EXPECT_EQ(ui::TextRenderer::RasterCount(), rasterised) << "an unchanged frame rasterised text";
    // A changed label is laid out and rasterised again, and the frames after it are quiet again.
    s.label->SetText("<b>Pressed</b>");
    s.Frame();
    EXPECT_GT(ui::TextRenderer::RasterCount(), rasterised);
    const auto after = ui::TextRenderer::RasterCount();
    for (int i = 0; i < 3; ++i) s.Frame();
    EXPECT_EQ(ui::TextRenderer::RasterCount(), after);
}

}  // namespace
