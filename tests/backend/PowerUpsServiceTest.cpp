// The level's power-ups over the consumable inventory: counts, unlimited types, consumption ahead
// of the server and a server refusal, and the type a board entity carries.
#include <gtest/gtest.h>

#include "board/components/ClearScreenComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "tests/backend/ClientStateFixture.hpp"

namespace client_state_test {
namespace {

namespace comp = kq::lib::rack::components;
using lb::ConsumableItem;
using UnlimitedPowerupsSignal = kq::lib::bubbleshooter::signals::UnlimitedPowerupsSignal;

class PowerUpsServiceTest : public ClientStateFixture {
protected:
    // Loads the held items before the test acts. The load does not show in the InventoryUpdated
    // counts below, so those cover just what the test does afterwards.
    void Hold(Json items) { LoadInventory(InventoryAnswer(std::move(items), Json::object())); }
};

TEST_F(PowerUpsServiceTest, AUseLowersTheCountAtOnceAndTheServerConsumesOne) {
    // The instance id is given here so that the request can be checked against it. Where it is
    // left out, the scripted answers use the item's name with "-1" added.
    Hold(Json::array({Instance("ColorBombItem", 2, "bomb-1")}));
    transport_.Script("ConsumeItem", ScriptedStep::Answer(Json{{"ItemInstanceId", "bomb-1"}, {"RemainingUses", 1}}));
    powerUps->ConsumePowerUp(PowerUpType::ColorBomb);
    // No frame has run yet, so the drop from 2 to 1 is the local one.
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::ColorBomb), 1) << "before the server has answered";
    EXPECT_EQ(Count("InventoryUpdated"), 1);
    Frames(2);
    ASSERT_EQ(CallsOf("ConsumeItem"), 1u);
    // The server is told which instance to consume, not which kind of item.
    EXPECT_EQ(transport_.Calls().back().Request, (Json{{"ConsumeCount", 1}, {"ItemInstanceId", "bomb-1"}}));
    // The answer's RemainingUses of 1 agrees with the local count, which must not go down a second
    // time.
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::ColorBomb), 1);
    EXPECT_FALSE(log.Contains("Powerup was not consumed on server side."));
}

TEST_F(PowerUpsServiceTest, TheLastUseAnsweredWithZeroLeavesNoItem) {
    Hold(Json::array({Instance("MultiMatcherItem", 1)}));
    transport_.Script("ConsumeItem", ScriptedStep::Answer(Json{{"ItemInstanceId", "MultiMatcherItem-1"}, {"RemainingUses", 0}}));
    powerUps->ConsumePowerUp(PowerUpType::MultiMatcher);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::MultiMatcher), 0);
    Frames(2);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::MultiMatcher), 0);
    // At zero the item is gone from the inventory, not held with no uses left.
    EXPECT_EQ(consumables->HeldItem(ConsumableItem::MultiMatcherItem), nullptr);
    EXPECT_FALSE(log.Contains("Powerup was not consumed on server side.")) << "the dropped item's answer is no refusal";
}

TEST_F(PowerUpsServiceTest, AServerRefusalRemovesTheItemLocally) {
    Hold(Json::array({Instance("ColorBombItem", 2)}));
    // The local use has already taken the count from 2 to 1 when the refusal comes. The refusal
    // does not give the use back: the whole item goes, including the one that was left.
    transport_.Script("ConsumeItem", ScriptedStep::Failure(HttpError(400, BackendErrorCode::ItemNotFound)));
    powerUps->ConsumePowerUp(PowerUpType::ColorBomb);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::ColorBomb), 1);
    Frames(2);
    EXPECT_TRUE(log.Contains("Powerup was not consumed on server side.", engine::LogLevel::Warning));
    EXPECT_EQ(consumables->HeldItem(ConsumableItem::ColorBombItem), nullptr);
    EXPECT_EQ(Count("InventoryUpdated"), 2) << "the local use and the removal";
}

TEST_F(PowerUpsServiceTest, NoUseLeftRemovesTheItemWithoutAServerCall) {
    // An item can be held with no uses left. Using it costs nothing on the server, so the call is
    // skipped and the item just removed, with one update fired for that.
    Hold(Json::array({Instance("ColorRemoverItem", 0)}));
    powerUps->ConsumePowerUp(PowerUpType::ColorRemover);
    Frames(2);
    EXPECT_EQ(CallsOf("ConsumeItem"), 0u);
    EXPECT_EQ(consumables->HeldItem(ConsumableItem::ColorRemoverItem), nullptr);
    EXPECT_EQ(Count("InventoryUpdated"), 1);
}

TEST_F(PowerUpsServiceTest, AnUnlimitedTypeCostsNothingUntilTheNextSceneLoad) {
    Hold(Json::array({Instance("ClearVisibleRackItem", 3)}));
    // The signal names one type, and the others keep their normal cost.
    bus_.Fire(UnlimitedPowerupsSignal(PowerUpType::ClearVisibleRack));
    EXPECT_TRUE(powerUps->IsPowerupUnlimited(PowerUpType::ClearVisibleRack));
    EXPECT_FALSE(powerUps->IsPowerupUnlimited(PowerUpType::ColorBomb));
    powerUps->ConsumePowerUp(PowerUpType::ClearVisibleRack);
    // The frames give a wrongly started server call time to show before the calls are counted.
    Frames(2);
    EXPECT_EQ(CallsOf("ConsumeItem"), 0u);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::ClearVisibleRack), 3);
    EXPECT_EQ(Count("InventoryUpdated"), 0);

    // A loaded scene ends the unlimited use, so the same call now costs one: the count goes from 3
    // to 2 and the first server call of the test goes out.
    bus_.Fire(kq::lib::scenes::SceneLoadedSignal{});
    EXPECT_FALSE(powerUps->IsPowerupUnlimited(PowerUpType::ClearVisibleRack));
    transport_.Script("ConsumeItem",
                      ScriptedStep::Answer(Json{{"ItemInstanceId", "ClearVisibleRackItem-1"}, {"RemainingUses", 2}}));
    powerUps->ConsumePowerUp(PowerUpType::ClearVisibleRack);
    Frames(2);
    EXPECT_EQ(CallsOf("ConsumeItem"), 1u);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::ClearVisibleRack), 2);
}

TEST_F(PowerUpsServiceTest, CountsComeFromTheItemAndTheStickerOfEachType) {
    // Items and stickers are separate entries: "ColorBombItem" gives the 2 uses and "ColorBomb"
    // the 7 stickers. MultiMatcher has a sticker but no item, so its amount is 0 and the sticker
    // does not count as a use.
    Hold(Json::array({Instance("ColorBombItem", 2), Instance("ColorBomb", 7), Instance("MultiMatcher", 1)}));
    const struct {
        PowerUpType type;
        int amount;
        int stickers;
    } cases[] = {{PowerUpType::ColorBomb, 2, 7},
                 {PowerUpType::MultiMatcher, 0, 1},
                 {PowerUpType::ColorRemover, 0, 0},
                 {PowerUpType::ClearVisibleRack, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(powerUps->GetPowerUpAmount(c.type), c.amount) << static_cast<int>(c.type);
        EXPECT_EQ(powerUps->GetPowerUpStickers(c.type), c.stickers) << static_cast<int>(c.type);
    }
}

TEST_F(PowerUpsServiceTest, TheConfigurationIsReadOnce) {
    int reads = 0;
    auto configuration = std::make_shared<PowerUpsConfiguration>();
    configuration->stickersToUse.ColorBomb = 4;
    configuration->stickersToUse.MultiMatcher = 6;
    // The service gets a function instead of the configuration and calls it at the first question,
    // not in the constructor. The function captures reads and configuration by reference, so both
    // are declared before the service and outlive it.
    PowerUpsService service([&] { ++reads; return configuration; }, *consumables, bus_);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(service.GetStickersToConvert(PowerUpType::ColorBomb), 4);
    EXPECT_EQ(service.GetStickersToConvert(PowerUpType::MultiMatcher), 6);
    // Two questions about different types led to one read, so the service keeps the configuration
    // after the first.
    EXPECT_EQ(reads, 1);
}

TEST(PowerUpsEntities, ThePowerUpOfAnEntityFollowsTheComponentOrder) {
    using Entity = kq::lib::rack::HexCellEntityPtr;
    // Adds the components in the order given. With no arguments the fold does nothing and the
    // entity stays bare, which is the "none" case.
    const auto with = [](auto... components) {
        auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
        (entity->AddComponent(components), ...);
        return entity;
    };
    // An entity may carry several components and the type comes from their rank, not from the
    // order they were added: recolor is added first and wins over multi-match, while destroy
    // colour and clear screen are added last and win too. Multi-match counts when none of the
    // others is there.
    const struct {
        const char* name;
        Entity entity;
        PowerUpType expected;
    } cases[] = {
        {"recolor with multi-match", with(std::make_shared<comp::RecolorComponent>(), std::make_shared<comp::MultiMatchComponent>()),
         PowerUpType::ColorBomb},
        {"destroy colour with clear screen",
         with(std::make_shared<comp::ClearScreenComponent>(), std::make_shared<comp::DestroyColorComponent>()),
         PowerUpType::ColorRemover},
        {"clear screen with multi-match",
         with(std::make_shared<comp::MultiMatchComponent>(), std::make_shared<comp::ClearScreenComponent>()),
         PowerUpType::ClearVisibleRack},
        {"multi-match", with(std::make_shared<comp::MultiMatchComponent>()), PowerUpType::MultiMatcher},
        {"none", with(), PowerUpType::None},
    };
    for (const auto& c : cases) EXPECT_EQ(PowerUpsService::GetEntityPowerupType(*c.entity), c.expected) << c.name;
}

}  // namespace
}  // namespace client_state_test
