/*
 * Checks the backend's configuration and data records on their own, with neither gateway nor
 * transport involved. Records are built directly or filled from literal JSON, either through a
 * class registry that finds a class by its text key or through a record's own FromJson, and are
 * then read back through their getters. Each test makes its own registry, records and log sink, so
 * none depends on the order in which they run.
 */
#include <gtest/gtest.h>

#include "backend/protocol/BackendConfigurations.hpp"
#include "backend/protocol/BackendData.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/signals/DesperateBuyItemData.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {
namespace {
using lib::rack::PowerUpType;
using lib::serialization::Json;

TEST(BackendConfigurationsTest, StickersToConvertPerPowerUpAndAWarningForOthers) {
    PowerUpsConfiguration config;
    // The position in this list picks the power-up: the first entry, 5, belongs to ColorBomb and
    // the last, 8, to MultiMatcher. Four different numbers make a swapped position show.
    config.stickersToUse = {5, 6, 7, 8};
    const std::vector<std::pair<PowerUpType, int>> cases = {
        {PowerUpType::ColorBomb, 5},
        {PowerUpType::ColorRemover, 6},
        {PowerUpType::ClearVisibleRack, 7},
        {PowerUpType::MultiMatcher, 8},
    };
    // One sink spans the whole test, so its counts add up: 0 after the four configured types, then
    // 2 after the two calls with None.
    engine::CaptureLogSink log;
    for (const auto& [type, stickers] : cases) EXPECT_EQ(config.GetStickersToConvert(type), stickers);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(config.GetStickersToConvert(PowerUpType::None), 0);
    EXPECT_EQ(config.GetStickersToConvert(PowerUpType::None), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u) << "one warning per call";
    EXPECT_TRUE(log.Contains("There is no stickers to use configuration for None", engine::LogLevel::Warning));
}

TEST(BackendConfigurationsTest, TitleDataRecordsReadUnderTheirKeysAndChestLevelsAreSorted) {
    lib::registry::ClassRegistry registry;
    RegisterBackendConfigurations(registry);
    for (const char* key : {"KQ.QB.PlayFab.LivesConfiguration", "KQ.QB.PlayFab.MetagameConfiguration",
                            "KQ.QB.PlayFab.PowerUpsConfiguration", "KQ.QB.PlayFab.RewardChestsConfiguration",
                            "KQ.QB.PlayFab.TeamsPlayfabConfiguration"}) {
        EXPECT_NE(registry.Find(key), nullptr) << key;
    }
    // Find gives null for a key that was not registered.
    EXPECT_EQ(registry.Find("KQ.QB.PlayFab.InitializationDataConfiguration"), nullptr) << "not title data";

    // The registry hands the object back as the interface type. The cast below is valid only
    // because this key creates a RewardChestsConfiguration.
    auto chests = registry.Create<lib::configuration::IConfiguration>("KQ.QB.PlayFab.RewardChestsConfiguration");
    ASSERT_TRUE(chests);
    auto& reward = static_cast<RewardChestsConfiguration&>(*chests);
    EXPECT_TRUE(reward.LevelsWithChests().empty()) << "a blank instance holds an empty list";
    EXPECT_TRUE(reward.LevelChests().empty());
    std::string error;
    // Read fills the existing object in place, so the reference taken above sees the new values.
    // Levels 12, 3, 7, 3 come out as 3, 3, 7, 12.
    ASSERT_TRUE(registry.Read<lib::configuration::IConfiguration>(
        Json::parse(R"({"starsToOpenStarChest":30,"levelChests":[{"level":12},{"level":3},{"level":7},{"level":3}]})"),
        reward, error))
        << error;
    EXPECT_EQ(reward.StarsToOpenStarChest(), 30);
    EXPECT_EQ(reward.LevelsWithChests(), (std::vector<int>{3, 3, 7, 12})) << "sorted, duplicates kept";
    // Reading again into the same object has to replace the sorted list. If it were only appended
    // to, or built once, the four levels of the first read would still be there.
    ASSERT_TRUE(registry.Read<lib::configuration::IConfiguration>(Json::parse(R"({"levelChests":[]})"), reward, error));
    EXPECT_TRUE(reward.LevelsWithChests().empty());

    // FromJson needs no registry, yet has to leave the list sorted as well.
    const auto fromText = RewardChestsConfiguration::FromJson(R"({"levelChests":[{"level":12},{"level":3},{"level":7}]})");
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->LevelsWithChests(), (std::vector<int>{3, 7, 12}));

    auto teams = registry.Create<lib::configuration::IConfiguration>("KQ.QB.PlayFab.TeamsPlayfabConfiguration");
    ASSERT_TRUE(registry.Read<lib::configuration::IConfiguration>(
        Json::parse(R"({"playerLimit":30,"lifeRequestConfiguration":{"limit":1,"timeout":3600,"rewardAmount":2}})"), *teams,
        error));
    const auto& team = static_cast<const TeamsPlayfabConfiguration&>(*teams);
    EXPECT_EQ(team.PlayerLimit(), 30);
    // The braces follow the order limit, timeout, rewardAmount.
    EXPECT_EQ(team.LifeRequestConfiguration(), (LifeRequestConfiguration{1, 3600, 2}));
}

TEST(BackendConfigurationsTest, BlankValuesAndDefaults) {
    // Two types share this getter name but differ when blank: -1 for the configuration and 0 for
    // the user's data, so one check for "not set" does not fit both.
    EXPECT_EQ(InitializationDataConfiguration{}.SecondsToDailyBonus(), -1);
    EXPECT_EQ(LivesConfiguration{}.StickersToUse(), 0);
    EXPECT_EQ(MetagameConfiguration{}.ApplicationReloadTime(), 0);
    EXPECT_EQ(UserInitializationData{}.SecondsToDailyBonus(), 0);
}

TEST(BackendDataTest, ContinueOfferLocaKeys) {
    using bubbleshooter::DesperateBuyType;
    EXPECT_EQ(ToDescriptionLocaKey(DesperateBuyType::ExtraBubbles), "bs_levelextender_getextrabubbles_name");
    EXPECT_EQ(ToDescriptionLocaKey(DesperateBuyType::TimeExtender), "bs_timeextender_getextratime_name");
    EXPECT_EQ(ToHeadlineLocaKey(DesperateBuyType::ExtraBubbles), "bs_levelextender_getextrabubbles_headline");
    EXPECT_EQ(ToHeadlineLocaKey(DesperateBuyType::TimeExtender), "bs_timeextender_getextratime_headline");
    // None has no text of its own, and the empty optional keeps that apart from an empty key.
    EXPECT_EQ(ToHeadlineLocaKey(DesperateBuyType::None), std::nullopt);
    EXPECT_EQ(ToDescriptionLocaKey(DesperateBuyType::None), std::nullopt);
}

TEST(BackendDataTest, LevelEndsAreEqualOnlyWithTheSameLevelAndDate) {
    EXPECT_EQ((LevelEnded{4, 100}), (LevelEnded{4, 100}));
    EXPECT_NE((LevelEnded{4, 100}), (LevelEnded{4, 101}));
    EXPECT_NE((LevelEnded{5, 100}), (LevelEnded{4, 100}));
    // 86400 seconds is one day after the epoch. The equal count shows that the time point ticks in
    // seconds.
    EXPECT_EQ((LevelEnded{4, 86400}).DateUTC().time_since_epoch().count(), 86400);
}

TEST(BackendDataTest, CatalogueCustomData) {
    const auto lives = UnlimitedLivesItemData::FromJson(R"({"unlimitedLivesDuration":3600})");
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->UnlimitedLivesDuration(), std::chrono::hours(1));

    const auto item = lib::bubbleshooter::DesperateBuyItemData::FromJson(R"({"extraBubbles":5,"extraTime":15,"grulkPowers":1})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ExtraBubbles, 5);
    EXPECT_FLOAT_EQ(item->ExtraTime, 15.0f);
    EXPECT_EQ(item->GrulkPowers, 1);
    engine::CaptureLogSink log;
    // A text where a number belongs yields an empty result, not a record with that field left at
    // its default.
    EXPECT_FALSE(lib::bubbleshooter::DesperateBuyItemData::FromJson(R"({"extraBubbles":"many"})"));

    lib::bubbleshooter::DesperateBuyItemData reward;
    reward.SetExtraBubbles(3);
    reward.SetExtraTime(20);
    EXPECT_EQ(reward.ExtraBubbles, 3);
    EXPECT_FLOAT_EQ(reward.ExtraTime, 20.0f);
    EXPECT_EQ(engine::EnumNames<CatalogItemClass>::Name(CatalogItemClass::GrulkSticker), "GrulkSticker");
    // The constant is a C string, so the contents are compared and not the pointers.
    EXPECT_STREQ(UserReadOnlyData::PLAYER_LAST_LIFE_REQUEST_TIME, "teamRequestLastPosted");
}

}  // namespace
}  // namespace kq::qb::playfab
