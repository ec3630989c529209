// The escort level's rack-end character as the content builds it: its arm reaches for the
// high-five anchor, weighted 1 by the grounder on the anchor, wherever the character stands.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/RenderComponents.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "presentation/art/IKGrounder.hpp"
#include "presentation/art/SimpleTwoBoneIK.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

// Keeps the components this test's registry knows: the arm's and the pictures'. The character's
// own views (animator, eyes, escort view) belong to later layers and do not move the arm.
void KeepArtComponents(nlohmann::json& node) {
    static const std::set<std::string> kept = {"SimpleTwoBoneIK", "IKGrounder", "DrawAxisHandles", "Render.SpriteRenderer"};
    if (node.contains("components")) {
        nlohmann::json components = nlohmann::json::array();
        for (const auto& c : node["components"]) {
            if (kept.contains(c.value("class", ""))) components.push_back(c);
        }
        node["components"] = components;
    }
    if (node.contains("children")) {
        for (auto& child : node["children"]) KeepArtComponents(child);
    }
}

TEST_F(RigFixture, TheRackEndCharactersArmReachesTheHighFiveAnchorWhereverItStands) {
    std::ifstream file(std::string(QB_SOURCE_DIR) + "/content/bubbleshooter/RackendCharacter.json");
    ASSERT_TRUE(file.good());
    nlohmann::json data = nlohmann::json::parse(file);
    KeepArtComponents(data);
    const auto character = engine::Template::Parse(data.dump(), "RackendCharacter");
    ASSERT_TRUE(character);
    engine::ComponentRegistry registry;
    render::RegisterComponents(registry);
    kq::art::RegisterArtComponents(registry);
    engine::TemplateInstantiator instantiator(*scenes, registry);
    for (const Vector3 place : {Vector3{0, 0, 0}, Vector3{3.5f, 24.0f, 0}}) {
        SCOPED_TRACE(place);
        ClearScene();
        engine::GameObject& root = instantiator.Instantiate(*character, scene);
        root.GetTransform().SetPosition(place);
        engine::Transform& t = root.GetTransform();
        engine::Transform* anchor = t.Find("EscortObjectHighFiveAnchor");
        engine::Transform* shoulder = t.Find("Shoulder");
        ASSERT_NE(anchor, nullptr);
        ASSERT_NE(shoulder, nullptr);
        engine::Transform* elbow = shoulder->Find("Elbow");
        ASSERT_NE(elbow, nullptr);
        engine::Transform* hand = elbow->Find("Hand");
        ASSERT_NE(hand, nullptr);
        const Vector3 raised = hand->Position();
        for (int frame = 0; frame < 40; ++frame) loop.RunFrame();
        EXPECT_NEAR(anchor->GetGameObject().GetComponent<kq::art::IKGrounder>()->weight, 1.0f, 1e-3f);
        EXPECT_LT(Vector3::Distance(hand->Position(), anchor->Position()), 0.02f)
            << "the hand went from " << raised << " to " << hand->Position();
        // Bent, not straight: the elbow stands off the line from the shoulder to the hand.
        const Vector3 along = (hand->Position() - shoulder->Position()).Normalized();
        const Vector3 toElbow = elbow->Position() - shoulder->Position();
        const Vector3 off = toElbow - along * Vector3::Dot(toElbow, along);
        EXPECT_GT(off.Magnitude(), 0.1f);
        EXPECT_TRUE(IsFinite(elbow->Position()));
    }
}

}  // namespace
}  // namespace arttest
