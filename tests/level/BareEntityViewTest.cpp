// The runner's plain bubble views follow their entity's colour: recoloured in place, and when the
// colour component is removed or replaced.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessFixture.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::components::BubbleColorComponent;
using kq::qb::bubbleshooter::BareEntityViewManager;

// A view without a sprite fails the expectation but yields a default colour instead of
// dereferencing null, so the test can go on.
engine::Color Shown(engine::Transform& view) {
    const auto* sprite = view.GetGameObject().GetComponent<render::SpriteRenderer>();
    EXPECT_NE(sprite, nullptr);
    return sprite != nullptr ? sprite->Color() : engine::Color{};
}

// Compares channel by channel, so a failure shows which one differs.
void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// One view is kept throughout while its entity's colour component is changed, removed, added again
// and changed once more.
TEST(BareEntityViews, ThePlainBubbleFollowsItsEntitysColourEveryFrame) {
    headlesstest::HeadlessLevel level;
    BareEntityViewManager views{level.scenes, 1.0f};
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color1;
    engine::Transform& view = views.CreateView(entity);
    const engine::Color red = BareEntityViewManager::PlainBubbleColor(entity);
    ExpectColor(Shown(view), red);

    // Runs one frame so the view can catch up, then compares it with the plain colour of a fresh
    // entity that has the expected colour. For None the probe gets no colour component at all,
    // matching an entity that lost its own.
    const auto expectAfterFrame = [&](BubbleColor expected, const char* what) {
        SCOPED_TRACE(what);
        level.loop.RunFrame();
        auto probe = std::make_shared<HexCellEntity>();
        if (expected != BubbleColor::None) probe->AddComponent<BubbleColorComponent>()->Color = expected;
        ExpectColor(Shown(view), BareEntityViewManager::PlainBubbleColor(probe));
    };
    expectAfterFrame(BubbleColor::Color1, "unchanged");
    entity->GetComponent<BubbleColorComponent>()->Color = BubbleColor::Color2;
    expectAfterFrame(BubbleColor::Color2, "recoloured in place");
    // Removal must succeed, otherwise the next step would still see the old component.
    ASSERT_TRUE(entity->RemoveComponent<BubbleColorComponent>());
    expectAfterFrame(BubbleColor::None, "colour removed: grey");
    entity->AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color3;
    expectAfterFrame(BubbleColor::Color3, "a new colour component");
    // Changing the replacement component shows that the view reads the component now on the
    // entity, not the one it was created with.
    entity->GetComponent<BubbleColorComponent>()->Color = BubbleColor::Rainbow;
    expectAfterFrame(BubbleColor::Rainbow, "the new component recoloured");
}

}  // namespace
