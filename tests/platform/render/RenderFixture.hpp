#pragma once
// A loaded scene with an orthographic camera 10 units high and wide at z = -10, drawn into a
// 100 x 100 offscreen target: world (x, y) lands on pixel ((x + 5) * 10, (5 - y) * 10), rows
// from the top.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/RenderTarget.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace rendertest {

inline constexpr int kSize = 100;

// The plain colours the probes compare against.
inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kBlue{0, 0, 1, 1};
inline const engine::Color kYellow{1, 1, 0, 1};
inline const engine::Color kBlack{0, 0, 0, 1};
inline const engine::Color kWhite{1, 1, 1, 1};

struct RenderScene {
    RenderScene() {
        render::ShaderGlobals::Reset();
        render::RenderSettings::Reset();
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        camera = &AddCamera("camera", 0.0f, -1);
        std::string error;
        target = render::RenderTarget::Offscreen(kSize, kSize, error);
        EXPECT_NE(target, nullptr) << error;
    }
    ~RenderScene() {
        render::ShaderGlobals::Reset();
        render::RenderSettings::Reset();
    }

    render::Camera& AddCamera(const std::string& name, float depth, int mask) {
        auto& object = scenes.CreateObject(name);
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& c = object.AddComponent<render::Camera>();
        c.SetPixelSize(kSize, kSize);
        c.SetOrthographicSize(5.0f);
        c.SetDepth(depth);
        c.SetCullingMask(mask);
        c.SetClearFlags(depth == 0.0f ? render::CameraClearFlags::SolidColor : render::CameraClearFlags::Depth);
        return c;
    }

    // A plain square sprite of the size centred at the position.
    render::SpriteRenderer& AddSprite(engine::Vector3 position, engine::Color color, float size = 2.0f, int layer = 0) {
        auto& object = scenes.CreateObject("sprite");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& s = object.AddComponent<render::SpriteRenderer>();
        s.SetColor(color);
        s.SetSize({size, size});
        return s;
    }

    // The pixel where a world point (x, y) lands, after drawing a frame.
    engine::Color Probe(float x, float y) {
        target->DrawFrame();
        const render::Texture2D frame = target->ReadPixels();
        return frame.GetPixel(static_cast<int>((x + 5.0f) * 10.0f), static_cast<int>((5.0f - y) * 10.0f));
    }

    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    render::Camera* camera = nullptr;
    std::unique_ptr<render::RenderTarget> target;
};

// Colours as bytes compare exactly after the 8-bit round trip of a frame.
inline void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

}  // namespace rendertest
