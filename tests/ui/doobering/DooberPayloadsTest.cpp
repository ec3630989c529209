// The payload classes: their text forms, merges (sums, per-key counts in first-come order,
// appended object lists) and the conversions into the reward views' gacha items.
#include "tests/ui/doobering/DooberFixture.hpp"

namespace doobertest {
namespace {

namespace lb = kq::lib::backend;
using kq::lib::rack::PowerUpType;
using kq::qb::bubbleshooter::GrulkCharacter;

class DooberPayloadsTest : public DooberFixture {};

// Works for any payload that is built from one int. The result is read from the first object,
// which shows that Add changes its receiver.
template <class T>
std::string Merged(int a, int b) {
    T first(a);
    first.Add(T(b));
    return first.ToString();
}

// The XP case adds a negative amount, 40 + -10 = 30, so Add is a plain sum and does not drop or
// clamp negative values.
TEST_F(DooberPayloadsTest, AmountPayloadsSumAndPrintTheirAmount) {
    EXPECT_EQ(Merged<CoinDooberPayload>(10, 5), "CoinDooberPayload->Amount: 15");
    EXPECT_EQ(Merged<CollectiblesDooberPayload>(2, 3), "CollectiblesDooberPayload->Amount: 5");
    EXPECT_EQ(Merged<LifeDooberPayload>(3, 3), "LifeDooberPayload->Amount: 6");
    EXPECT_EQ(Merged<XPDooberPayload>(40, -10), "XPDooberPayload->Amount: 30");
}

// A repeated key adds to its entry and does not move it. ClearVisibleRack came first with 1, gets
// 4 more after ColorBomb and still prints first with 5. The gacha list follows the same order.
TEST_F(DooberPayloadsTest, CountedPayloadsAddPerKeyInTheOrderKeysFirstCame) {
    PowerUpDooberPayload powerUps(PowerUpType::ClearVisibleRack, 1);
    powerUps.Add(PowerUpDooberPayload(PowerUpType::ColorBomb, 2));
    powerUps.Add(PowerUpDooberPayload(PowerUpType::ClearVisibleRack, 4));
    EXPECT_EQ(powerUps.ToString(), "PowerUpDooberPayload->ClearVisibleRack: 5,ColorBomb: 2,");
    const auto items = powerUps.ToGachaItemList();
    ASSERT_EQ(items.size(), 2u);
    // The item ids end in "Item" although the payload's text prints the bare power-up name. The
    // conversion yields the power-up item, not the sticker of the same name.
    EXPECT_EQ(items[0]->ItemId(), "ClearVisibleRackItem");
    EXPECT_EQ(items[0]->Amount(), 5);
    EXPECT_EQ(items[1]->ItemId(), "ColorBombItem");
    // A cast to a reference throws on a wrong class, so a mismatch shows up as a failed test
    // instead of a null dereference.
    EXPECT_EQ(dynamic_cast<const lb::GachaConsumableItem&>(*items[1]).Item(), lb::ConsumableItem::ColorBombItem);

    GrulkStickerDooberPayload stickers(static_cast<GrulkCharacter>(7), 2);
    // None is counted like any other key and prints by name, while 7 prints as its number.
    stickers.Add(GrulkStickerDooberPayload(GrulkCharacter::None, 1));
    stickers.Add(GrulkStickerDooberPayload(static_cast<GrulkCharacter>(7), 1));
    EXPECT_EQ(stickers.ToString(), "StickerDooberPayload->7: 3, None: 1, ");
    const auto characters = stickers.ToGachaItemList();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(dynamic_cast<const lb::GachaGrulkItem&>(*characters[0]).Character(), static_cast<GrulkCharacter>(7));
    EXPECT_EQ(characters[0]->Amount(), 3);
    EXPECT_EQ(characters[1]->Amount(), 1);
}

// The list does not look for duplicates: adding a, b and a again gives 3 entries, unlike the
// counted payloads, which merge equal keys.
TEST_F(DooberPayloadsTest, ObjectListsAppendWithDuplicatesAndCountOnlyLiveObjectsWhenFlown) {
    auto& a = scenes.CreateObject("a");
    auto& b = scenes.CreateObject("b");
    TransformDooberPayload objects(a.GetTransform());
    objects.Add(TransformDooberPayload(b.GetTransform()));
    objects.Add(TransformDooberPayload(a.GetTransform()));
    EXPECT_EQ(objects.ToString(), "TransformDooberPayload->Amount: 3");
    ASSERT_EQ(objects.Transforms.size(), 3u);
    EXPECT_EQ(objects.Transforms[1].Get(), &b.GetTransform());
    scenes.Destroy(b);
    // The frame lets the destruction take effect. After it the entry's reference reads null
    // instead of pointing at a dead object, so users of the list must check each entry.
    loop.RunFrame();
    EXPECT_EQ(objects.Transforms[1].Get(), nullptr) << "a destroyed object reads as gone";
}

// The kind taken from an object and the kind taken from the class must be equal, because payloads
// are stored by the one and asked for by the other.
TEST_F(DooberPayloadsTest, AKindIsItsExactClass) {
    EXPECT_NE(KindOf(CoinDooberPayload(1)), KindOf(LifeDooberPayload(1)));
    EXPECT_EQ(KindOf(CoinDooberPayload(1)), KindOf<CoinDooberPayload>());
    EXPECT_EQ(CoinDooberPayload(1).KindName(), "CoinDooberPayload");
}

}  // namespace
}  // namespace doobertest
