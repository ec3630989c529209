// The board's colour list: refresh on load and after passes, restore on a win, colours in turn.
#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.hpp"
#include "board/colors/ColorProvider.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/RackResolvedSignal.hpp"

using namespace kq::lib::rack;
using boardtest::Bubble;
using engine::Vector2Int;
using C = BubbleColor;

namespace {

// The level scene's bus with the three signals declared before the provider subscribes.
struct LevelBus {
    LevelBus() {
        bus.DeclareSignal<signals::LevelLoadedSignal>();
        bus.DeclareSignal<signals::RackResolvedSignal>();
        bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
    }
    di::SignalBus bus;
};

struct ColorProviderTest : ::testing::Test, LevelBus {
    ColorProviderTest() {
        RackAnchors::RackPosition = {};
        service.CreateHexGrid(1);
    }
    void Place(std::vector<BubbleColor> colours) {
        int i = 0;
        for (BubbleColor colour : colours) service.SetEntity(Vector2Int{i % 4, i / 4}, Bubble(colour)), ++i;
    }
    HexGridService service{boardtest::Configuration(4)};
    ColorProvider provider{service, bus};
};

}  // namespace

TEST_F(ColorProviderTest, ColoursInTurnAndBeforeAnyBoard) {
    EXPECT_TRUE(provider.AvailableColors().empty());
    EXPECT_EQ(provider.GetRandomAvailableColor(), C::None);
    Place({C::Color2, C::Color5, C::Color2, C::Color1});
    bus.Fire<signals::LevelLoadedSignal>();
    EXPECT_EQ(provider.AvailableColors(), (std::vector<BubbleColor>{C::Color2, C::Color5, C::Color1}));
    std::vector<BubbleColor> handed;
    for (int i = 0; i < 4; ++i) handed.push_back(provider.GetRandomAvailableColor());
    EXPECT_EQ(handed, (std::vector<BubbleColor>{C::Color5, C::Color1, C::Color2, C::Color5}));

    // The index survives a change of the list: it is at 1, so with one colour it wraps to 0.
    service.ClearGrid();
    service.CreateHexGrid(1);
    Place({C::Color4});
    bus.Fire<signals::RackResolvedSignal>();
    EXPECT_EQ(provider.GetRandomAvailableColor(), C::Color4);
    EXPECT_EQ(provider.GetRandomAvailableColor(), C::Color4);
}

TEST_F(ColorProviderTest, RefreshSkipsIgnoredAndResolvedAndKeepsTheListWhenNothingIsFound) {
    Place({C::Rainbow, C::Color3, C::None, C::Color4, C::Color6});
    service.GetEntity(Vector2Int{0, 1})->AddComponent<components::RackResolutionComponent>();  // the Color6 bubble
    bus.Fire<signals::LevelLoadedSignal>();
    EXPECT_EQ(provider.AvailableColors(), (std::vector<BubbleColor>{C::Color3, C::Color4}));

    // A pass removes the last Color4 bubble.
    service.ClearCoordinate(Vector2Int{3, 0});
    bus.Fire<signals::RackResolvedSignal>();
    EXPECT_EQ(provider.AvailableColors(), (std::vector<BubbleColor>{C::Color3}));

    // A pass that leaves no coloured bubble keeps the list.
    service.ClearCoordinate(Vector2Int{1, 0});
    bus.Fire<signals::RackResolvedSignal>();
    EXPECT_EQ(provider.AvailableColors(), (std::vector<BubbleColor>{C::Color3}));

    // A win restores the list as it was right after loading.
    bus.Fire<kq::qb::level::LevelCompleteSignal>("level_1");
    EXPECT_EQ(provider.AvailableColors(), (std::vector<BubbleColor>{C::Color3, C::Color4}));
}
