#pragma once
// A loaded scene on a 200 x 100 pixel device with an offscreen target of that size, and helpers
// that build interface trees on overlay canvases (one canvas unit = one pixel unless scaled).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Device.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/RenderTarget.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace uitest {

inline constexpr int kWidth = 200;
inline constexpr int kHeight = 100;

struct UiScene {
    UiScene() {
        engine::DeviceFacts facts;
        facts.ScreenWidth = kWidth;
        facts.ScreenHeight = kHeight;
        engine::Device::SetFacts(facts);
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    ~UiScene() { engine::Device::ResetFacts(); }

    ui::Canvas& AddCanvas(int sortingOrder = 0, const std::string& name = "canvas") {
        auto& object = scenes.CreateObject(name);
        auto& canvas = object.AddComponent<ui::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A child with a rectangle from min to max in the parent's rectangle (anchors at its lower left).
    engine::GameObject& AddNode(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
        auto& object = scenes.CreateObject(name, parent.GetTransform());
        auto& r = object.AddComponent<ui::RectTransform>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetOffsetMin(min);
        r.SetOffsetMax(max);
        return object;
    }

    ui::Image& AddImage(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max,
                        engine::Color color) {
        auto& image = AddNode(parent, name, min, max).AddComponent<ui::Image>();
        image.SetColor(color);
        return image;
    }

    // Draws a frame offscreen; the colour of pixel (x, y) counted from the lower left.
    engine::Color Probe(int x, int y) {
        Draw();
        return frame->GetPixel(x, kHeight - 1 - y);
    }
    void Draw() {
        if (!target) {
            std::string error;
            target = render::RenderTarget::Offscreen(kWidth, kHeight, error);
            EXPECT_NE(target, nullptr) << error;
        }
        target->DrawFrame();
        frame = std::make_unique<render::Texture2D>(target->ReadPixels());
    }

    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    std::unique_ptr<render::RenderTarget> target;
    std::unique_ptr<render::Texture2D> frame;
};

inline void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what, float tolerance = 0.03f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

}  // namespace uitest
