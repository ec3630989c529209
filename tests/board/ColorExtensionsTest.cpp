/*
 * Checks how an entity's colour is read and compared. The table cases each build a fresh entity
 * with a colour and, if asked, the component that takes it out of colour matching. An entity
 * without a colour component, and for GetColor a null one, are tried apart, since the helpers
 * answer for them instead of failing.
 */
#include "board/components/Extensions.hpp"

#include <gtest/gtest.h>

#include "board/components/IgnoreColorComponent.hpp"

namespace {

using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using namespace kq::lib::rack::components;
using namespace kq::lib::rack::components::extensions;

std::shared_ptr<HexCellEntity> Colored(BubbleColor color, bool ignoreColor = false) {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<BubbleColorComponent>()->Color = color;
    if (ignoreColor) {
        entity->AddComponent<IgnoreColorComponent>();
    }
    return entity;
}

TEST(ColorExtensions, HasColorAndGetColor) {
    struct Case {
        BubbleColor color;
        bool hasColor;
    };
    // Of the values tried, None and Random count as having no colour, while Rainbow does count as
    // one.
    const Case cases[] = {
        {BubbleColor::Random, false}, {BubbleColor::None, false},  {BubbleColor::Color1, true},
        {BubbleColor::Color3, true},  {BubbleColor::Color6, true}, {BubbleColor::Rainbow, true},
    };
    for (const Case& c : cases) {
        const auto entity = Colored(c.color);
        EXPECT_EQ(HasColor(entity), c.hasColor) << static_cast<int>(c.color);
        // The overload that takes the component itself must agree with the one for entities.
        EXPECT_EQ(HasColor(entity->GetComponent<BubbleColorComponent>().get()), c.hasColor);
        EXPECT_EQ(GetColor(entity), c.color);
    }
    const auto colourless = std::make_shared<HexCellEntity>();
    EXPECT_EQ(GetColor(colourless), BubbleColor::None);
    EXPECT_EQ(GetColor(std::shared_ptr<HexCellEntity>()), BubbleColor::None);
    EXPECT_FALSE(HasColor(colourless));
}

TEST(ColorExtensions, MatchesWithColorIsAsymmetricForRainbow) {
    struct Case {
        BubbleColor entityColor;
        bool ignoreColor;
        BubbleColor searched;
        bool matches;
    };
    // Ignoring colour wins over an equal colour and over Rainbow alike.
    const Case cases[] = {
        {BubbleColor::Color3, false, BubbleColor::Color3, true},
        {BubbleColor::Color3, false, BubbleColor::Color2, false},
        {BubbleColor::Rainbow, false, BubbleColor::Color3, true},   // a rainbow bubble matches any colour
        {BubbleColor::Color3, false, BubbleColor::Rainbow, false},  // a rainbow search matches only rainbows
        {BubbleColor::Rainbow, false, BubbleColor::Rainbow, true},
        {BubbleColor::Color3, true, BubbleColor::Color3, false},
        {BubbleColor::Rainbow, true, BubbleColor::Color1, false},
        {BubbleColor::None, false, BubbleColor::None, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWithColor(Colored(c.entityColor, c.ignoreColor), c.searched), c.matches)
            << static_cast<int>(c.entityColor) << " ignore " << c.ignoreColor << " vs "
            << static_cast<int>(c.searched);
    }
    // GetColor reads such an entity as None, yet it does not match None: matching needs a
    // BubbleColorComponent. The last table row has one, set to None, and does match.
    EXPECT_FALSE(MatchesWithColor(std::make_shared<HexCellEntity>(), BubbleColor::None));
}

}  // namespace
