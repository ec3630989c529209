// The generator: which received item stores which payload (coins only among currencies, life
// stickers against the lives configuration, unlimited lives as three, power-up stickers against
// their conversion, characters against the current chapter), merges of items received together,
// and the level's collectibles.
#include "tests/ui/doobering/DooberFixture.hpp"

#include <map>

#include "ui/doobering/DooberGenerator.hpp"

namespace doobertest {
namespace {

namespace lb = kq::lib::backend;
using kq::lib::rack::PowerUpType;
using kq::qb::bubbleshooter::GrulkCharacter;
using lb::ConsumableItem;

// Characters are cast from plain numbers, and those numbers come back in the sticker text: 3 and 4
// print as "3: 3, 4: 1, ".
constexpr auto kChapterGrulk = static_cast<GrulkCharacter>(3);
constexpr auto kOtherGrulk = static_cast<GrulkCharacter>(4);
// Kept out of the collection in the constructor, so GetGrulk answers null for it.
constexpr auto kUnknownGrulk = static_cast<GrulkCharacter>(9);

class Collection final : public qb::ui::metagame::IGrulksCollectionService {
public:
    std::map<GrulkCharacter, qb::ui::metagame::Grulk> grulks;
    // The pointer leads into the map itself. It stays valid while other characters are added,
    // because std::map does not move its nodes, and ends with the entry.
    const qb::ui::metagame::Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto it = grulks.find(character);
        return it != grulks.end() ? &it->second : nullptr;
    }
};

class Chapters final : public qb::ui::metagame::IChaptersService {
public:
    std::map<int, qb::ui::metagame::ChapterProgressionConfiguration> chapters;
    // Only level 12 is filled in by the fixture, the same level Reads reports as current. For
    // another level the answer is null.
    const qb::ui::metagame::ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const override {
        const auto it = chapters.find(level);
        return it != chapters.end() ? &it->second : nullptr;
    }
};

class DooberGeneratorTest : public DooberFixture {
protected:
    // The body runs after all members are built, so the generator already refers to the collection
    // and chapters filled here. Both signals are declared before Initialize runs. Each character
    // starts at 8 of 10, so two more stickers complete it (8 + 2 = 10) and one does not (8 + 1 =
    // 9).
    DooberGeneratorTest() {
        bus.DeclareSignal<lb::RewardsReceivedSignal>();
        bus.DeclareSignal<kq::lib::bubbleshooter::signals::LevelResultsSignal>();
        collection.grulks[kChapterGrulk] = {kChapterGrulk, 8, 10};
        collection.grulks[kOtherGrulk] = {kOtherGrulk, 8, 10};
        chapters.chapters[12] = {kChapterGrulk};
        generator.Initialize();
    }
    // The lambdas that capture this look at the fixture's fields when they are called, not when
    // Reads runs. A test can therefore change what the player owns after a generator was built and
    // still have it seen.
    DooberGeneratorReads Reads() {
        DooberGeneratorReads reads;
        // operator[] adds a zero entry for an item no test has set, so an unset item reads as none
        // owned.
        reads.ItemAmount = [this](ConsumableItem item) { return items[item]; };
        reads.PowerUpStickers = [this](PowerUpType type) { return powerUpStickers[type]; };
        // One conversion size for all power-ups: 3 owned and 2 granted reach 5, 0 owned and 1
        // granted do not.
        reads.StickersToConvert = [](PowerUpType) { return 5; };
        reads.StickersToUse = [this] { return stickersToUse; };
        reads.CurrentLevel = [] { return 12; };
        return reads;
    }
    // All items travel in one signal, as one grant. This path reaches the fixture's own generator,
    // the one that was initialized, while the table tests call AddPayload on local ones.
    void Grant(std::vector<std::shared_ptr<lb::GachaItem>> items) {
        bus.Fire(lb::RewardsReceivedSignal{std::move(items)});
    }
    // The stored payloads as the service's text form lists them.
    std::string Stored() const { return service.ToString(); }

    std::map<ConsumableItem, int> items;
    std::map<PowerUpType, int> powerUpStickers;
    // Five stickers make a life unless a test changes it. An empty value leaves the generator no
    // number to compare with.
    std::optional<int> stickersToUse = 5;
    Collection collection;
    Chapters chapters;
    // Must stay the last member: its initializer passes the collection and the chapters by name
    // and calls Reads, whose lambdas use the maps above. Members are built in declaration order
    // and destroyed in reverse, so the generator also goes first.
    DooberGenerator generator{service, bus, collection, chapters, Reads()};
};

// The default currency is the one that is stored as coins. The LV and ST cases below pass theirs
// explicitly and expect nothing stored.
std::shared_ptr<lb::GachaItem> Coins(int amount, lb::Currency currency = lb::Currency::GE) {
    return std::make_shared<lb::GachaCurrencyItem>(currency, amount);
}
std::shared_ptr<lb::GachaItem> Item(ConsumableItem item, int amount) {
    return std::make_shared<lb::GachaConsumableItem>(item, amount);
}
std::shared_ptr<lb::GachaItem> Stickers(GrulkCharacter character, int amount) {
    return std::make_shared<lb::GachaGrulkItem>(character, amount);
}

// The text form starts with this line even when nothing is stored, so an empty expectation in the
// table means the header alone.
const std::string kHeader = "DooberingService->Payloads:\n";

// Every case gets a new service and generator, so payloads cannot merge from one case into the
// next. What the player owns is shared by all cases and set once before the loop.
TEST_F(DooberGeneratorTest, EachRewardStoresThePayloadItFliesAs) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<lb::GachaItem>> rewards;
        std::string stored;
    };
    // Amounts count differently per kind. Coins add up (100 + 50 = 150), but a power-up item
    // counts as one whatever its amount, so amounts 2 and 1 give ColorBomb 2, not 3. Unlimited
    // lives ignore the amount too: 1 and 7 give 3 + 3 = 6.
    const std::vector<Case> cases = {
        {"coins merge; each power-up item is one",
         {Coins(100), Coins(50), Item(ConsumableItem::ColorBombItem, 2), Item(ConsumableItem::ColorBombItem, 1)},
         "CoinDooberPayload, [CoinDooberPayload->Amount: 150]\n"
         "PowerUpDooberPayload, [PowerUpDooberPayload->ColorBomb: 2,]\n"},
        {"lives and stars currencies fly nothing", {Coins(3, lb::Currency::LV), Coins(2, lb::Currency::ST)}, ""},
        {"unlimited lives are three lives whatever the amount",
         {Item(ConsumableItem::unlimitedLives_short, 1), Item(ConsumableItem::unlimitedLives_very_long, 7)},
         "LifeDooberPayload, [LifeDooberPayload->Amount: 6]\n"},
        {"a power-up sticker short of its conversion flies nothing", {Item(ConsumableItem::ColorBomb, 1)}, ""},
        {"a power-up sticker completing its conversion is one power-up",
         {Item(ConsumableItem::MultiMatcher, 2)},
         "PowerUpDooberPayload, [PowerUpDooberPayload->MultiMatcher: 1,]\n"},
        {"power-ups keep the order they came in",
         {Item(ConsumableItem::ColorRemoverItem, 1), Item(ConsumableItem::ColorBombItem, 1),
          Item(ConsumableItem::ColorRemoverItem, 1)},
         "PowerUpDooberPayload, [PowerUpDooberPayload->ColorRemover: 2,ColorBomb: 1,]\n"},
        {"a null item is ignored", {nullptr, Coins(1)}, "CoinDooberPayload, [CoinDooberPayload->Amount: 1]\n"},
    };
    // With 2 granted this makes 3 + 2 = 5, exactly one conversion. ColorBomb has no entry and
    // stays at 0 + 1, short of 5.
    powerUpStickers[PowerUpType::MultiMatcher] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DooberingService local{bus, coroutines};
        DooberGenerator localGenerator{local, bus, collection, chapters, Reads()};
        // A null entry in the rewards reaches AddPayload as a null pointer, which it has to skip
        // and still leave the items after it to be stored.
        for (const auto& item : c.rewards) localGenerator.AddPayload(item.get());
        EXPECT_EQ(local.ToString(), kHeader + c.stored);
    }
}

// Merging is not limited to one grant: the second signal adds its three lives to the payload left
// stored by the first, so 3 becomes 6.
TEST_F(DooberGeneratorTest, TwoUnlimitedLivesGrantsThroughTheSignalStoreSixLives) {
    Grant({Item(ConsumableItem::unlimitedLives_long, 1)});
    EXPECT_EQ(Stored(), kHeader + "LifeDooberPayload, [LifeDooberPayload->Amount: 3]\n");
    Grant({Item(ConsumableItem::unlimitedLives_long, 1)});
    EXPECT_EQ(Stored(), kHeader + "LifeDooberPayload, [LifeDooberPayload->Amount: 6]\n");
}

// The owned count is the one before the grant, and the sum is held against the conversion: 3 + 1 =
// 4 gives nothing, 4 + 1 = 5 gives a life.
TEST_F(DooberGeneratorTest, LifeStickersFlyALifeOnlyWhenTheyMakeOne) {
    struct Case {
        int owned;
        int granted;
        // Empty means no conversion number is available. Then no life flies, even with 9 + 1 = 10
        // stickers.
        std::optional<int> toUse;
        bool life;
    };
    for (const Case& c : {Case{3, 1, 5, false}, Case{4, 1, 5, true}, Case{0, 6, 5, true}, Case{9, 1, std::nullopt, false}}) {
        SCOPED_TRACE(testing::Message() << c.owned << " owned, " << c.granted << " granted");
        DooberingService local{bus, coroutines};
        // Written to the fixture's fields, which the generator's reads consult. Both must be set
        // before AddPayload, or the case would be judged by the values of the one before it.
        items[ConsumableItem::LifeSticker] = c.owned;
        stickersToUse = c.toUse;
        DooberGenerator localGenerator{local, bus, collection, chapters, Reads()};
        // The temporary shared pointer lives until the end of the full expression, so the raw
        // pointer is valid for the whole call.
        localGenerator.AddPayload(Item(ConsumableItem::LifeSticker, c.granted).get());
        EXPECT_EQ(local.IsPayloadAvailable<LifeDooberPayload>(), c.life);
        if (c.life) {
            // The amount is one even when the grant overshoots: 0 + 6 = 6 is past 5 and still a
            // single life.
            EXPECT_EQ(local.ToString(), kHeader + "LifeDooberPayload, [LifeDooberPayload->Amount: 1]\n");
        }
    }
}

// Completion only matters for a character other than the chapter's. Stickers that leave such a
// character incomplete fly, and the chapter's own fly in both situations.
TEST_F(DooberGeneratorTest, StickersThatCompleteACharacterFlyOnlyForTheCurrentChaptersCharacter) {
    struct Case {
        const char* name;
        GrulkCharacter character;
        int amount;
        bool flies;
    };
    // Both known characters stand at 8 of 10, so amount 2 completes and amount 1 does not. The
    // unknown one has no collection entry to compare with and stores nothing.
    const std::vector<Case> cases = {
        {"completing another chapter's character", kOtherGrulk, 2, false},
        {"completing the chapter's character", kChapterGrulk, 2, true},
        {"not completing another character", kOtherGrulk, 1, true},
        {"a character not in the collection", kUnknownGrulk, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DooberingService local{bus, coroutines};
        DooberGenerator localGenerator{local, bus, collection, chapters, Reads()};
        localGenerator.AddPayload(Stickers(c.character, c.amount).get());
        EXPECT_EQ(local.IsPayloadAvailable<GrulkStickerDooberPayload>(), c.flies);
    }
    // The collection is a fixed stub, so each item is measured against 8, not against the items
    // before it. The other character gets only 1 and may fly. The chapter's character sums to 1 +
    // 2 = 3 and keeps first place.
    Grant({Stickers(kChapterGrulk, 1), Stickers(kOtherGrulk, 1), Stickers(kChapterGrulk, 2)});
    EXPECT_EQ(Stored(), kHeader + "GrulkStickerDooberPayload, [StickerDooberPayload->3: 3, 4: 1, ]\n");
}

// The fourth signal value is the collectible count. Zero must leave nothing stored, rather than a
// payload with amount 0 that would count as available.
TEST_F(DooberGeneratorTest, ALevelsCollectiblesAreStoredOnlyWhenThereAreAny) {
    bus.Fire(kq::lib::bubbleshooter::signals::LevelResultsSignal{5, 3, 1000, 0, ""});
    EXPECT_FALSE(service.IsPayloadAvailable<CollectiblesDooberPayload>());
    bus.Fire(kq::lib::bubbleshooter::signals::LevelResultsSignal{5, 3, 1000, 4, "Acorn"});
    // Results of different levels go into one payload: 4 from level 5 and 2 from level 6 make 6.
    bus.Fire(kq::lib::bubbleshooter::signals::LevelResultsSignal{6, 2, 900, 2, "Acorn"});
    EXPECT_EQ(Stored(), kHeader + "CollectiblesDooberPayload, [CollectiblesDooberPayload->Amount: 6]\n");
}

}  // namespace
}  // namespace doobertest
