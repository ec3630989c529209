// An object's axes as development lines: up green, forward blue, right red, `scale` long from
// its world position, on its layer; nothing while the debug-line list is off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Device.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/DebugLines.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "presentation/art/DrawAxisHandles.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::DrawAxisHandles;

class DrawAxisHandlesTest : public RigFixture {
protected:
    void TearDown() override {
        render::DebugLines::Disable();
        engine::Device::ResetFacts();
    }
    static void SwitchLinesOn() {
        auto facts = engine::Device::Facts();
        facts.IsDebugBuild = true;
        engine::Device::SetFacts(facts);
        ASSERT_TRUE(render::DebugLines::Enable());
    }
    // The lines queued by one frame (the frame renderer would draw and drop them).
    std::vector<render::DebugLine> Frame() {
        render::DebugLines::ClearPending();
        loop.RunFrame();
        return render::DebugLines::Pending();
    }
};

TEST_F(DrawAxisHandlesTest, DrawsItsThreeAxesFromItsWorldPlaceScaleLong) {
    SwitchLinesOn();
    engine::ComponentRegistry registry;
    kq::art::RegisterArtComponents(registry);
    engine::TemplateInstantiator instantiator(*scenes, registry);
    const auto axes = engine::Template::Parse(
        R"({ "name": "Axes", "layer": 5, "components": [ { "class": "DrawAxisHandles", "fields": { "scale": 2.0 } } ] })",
        "Axes");
    ASSERT_TRUE(axes);
    engine::Transform& parent = Make("parent", {1, 2, 3});
    engine::GameObject& object = instantiator.Instantiate(*axes, &parent);
    object.GetTransform().SetLocalPosition({0, 1, 0});
    // A quarter turn about z: up points to -x, right to +y, forward stays +z.
    object.GetTransform().SetLocalRotation(Quaternion::AngleAxisZ(90));
    ASSERT_EQ(object.GetComponent<DrawAxisHandles>()->scale, 2.0f);
    const std::vector<render::DebugLine> lines = Frame();
    ASSERT_EQ(lines.size(), 3u);
    struct Axis {
        const char* what;
        Vector3 end;
        engine::Color color;
    };
    const Axis expected[] = {
        {"up in green", {-1, 3, 3}, {0, 1, 0, 1}},
        {"forward in blue", {1, 3, 5}, {0, 0, 1, 1}},
        {"right in red", {1, 5, 3}, {1, 0, 0, 1}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        ExpectNear(lines[i].start, {1, 3, 3});
        ExpectNear(lines[i].end, expected[i].end);
        EXPECT_EQ(lines[i].color.r, expected[i].color.r);
        EXPECT_EQ(lines[i].color.g, expected[i].color.g);
        EXPECT_EQ(lines[i].color.b, expected[i].color.b);
        EXPECT_EQ(lines[i].layer, 5);
    }
    // It follows the object: moved, the next frame's lines start at the new place.
    object.GetTransform().SetLocalPosition({0, 0, 0});
    const std::vector<render::DebugLine> moved = Frame();
    ASSERT_EQ(moved.size(), 3u);
    ExpectNear(moved[0].start, {1, 2, 3});
}

TEST_F(DrawAxisHandlesTest, QueuesNothingWhileTheLinesAreOff) {
    engine::Transform& t = Make("axes", {0, 0, 0});
    t.GetGameObject().AddComponent<DrawAxisHandles>();
    EXPECT_TRUE(Frame().empty()) << "lines were never switched on";
    // A release build asked for them stays off.
    auto facts = engine::Device::Facts();
    facts.IsDebugBuild = false;
    engine::Device::SetFacts(facts);
    EXPECT_FALSE(render::DebugLines::Enable());
    EXPECT_TRUE(Frame().empty()) << "a release build draws no axes";
}

}  // namespace
}  // namespace arttest
