#pragma once
// Backend-facing data that is neither a request nor a result: catalogue item classes, the custom
// data of unlimited-lives items, the keys of the player's read-only data, and small records.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/serialization/JsonRecord.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::playfab {

// Each value's name is the item-class text of catalogue items.
enum class CatalogItemClass : std::int32_t {
    DesperateBuy = 0,
    OutOfLives = 1,
    Powerup = 2,
    PowerupSticker = 3,
    GrulkSticker = 4,
    GrulkCharacter = 5,
};
QB_ENUM_NAMES(CatalogItemClass, DesperateBuy, OutOfLives, Powerup, PowerupSticker, GrulkSticker, GrulkCharacter)

// A level's end: its number and when (Unix seconds).
struct LevelEnded {
    int levelNumber = 0;
    std::int64_t date = 0;
    std::chrono::sys_seconds DateUTC() const { return std::chrono::sys_seconds(std::chrono::seconds(date)); }
    bool operator==(const LevelEnded&) const = default;
};
QB_JSON_RECORD(LevelEnded, levelNumber, date)

class UserInitializationData {
public:
    int secondsToDailyBonus = 0;
    int SecondsToDailyBonus() const { return secondsToDailyBonus; }
};
QB_JSON_RECORD(UserInitializationData, secondsToDailyBonus)

// The custom data of an unlimited-lives catalogue item.
struct UnlimitedLivesItemData {
    int unlimitedLivesDuration = 0;  // seconds
    std::chrono::seconds UnlimitedLivesDuration() const { return std::chrono::seconds(unlimitedLivesDuration); }

    // The record of the custom-data JSON, or none (with a logged error) when it cannot be read.
    static std::optional<UnlimitedLivesItemData> FromJson(std::string_view text) {
        return lib::serialization::JsonRecord::FromJson<UnlimitedLivesItemData>(text);
    }
    bool operator==(const UnlimitedLivesItemData&) const = default;
};
QB_JSON_RECORD(UnlimitedLivesItemData, unlimitedLivesDuration)

// Keys of the player's read-only data on the backend.
struct UserReadOnlyData {
    static constexpr const char* LEVEL_WIN = "levelWin";
    static constexpr const char* LEVEL_FAIL = "levelFail";
    static constexpr const char* LAST_LEVEL_CHEST_OPENED = "lastLevelChestOpened";
    static constexpr const char* HELPSHIFT_AUTH_TOKEN = "helpshiftAuthToken";
    static constexpr const char* LAST_CHAPTER_CHEST_OPENED = "lastChapterChestOpened";
    static constexpr const char* GRULK_SET_CHESTS_OPENED = "grulkSetChestsOpened";
    static constexpr const char* AGE_GROUP = "ageGroup";
    static constexpr const char* PLAYER_PURCHASE_HISTORY = "playerPurchaseHistory";
    static constexpr const char* PLAYER_NAME = "playerName";
    static constexpr const char* PLAYER_LAST_LIFE_REQUEST_TIME = "teamRequestLastPosted";
};

// The localisation keys of the continue offers' description and headline; none for None.
std::optional<std::string_view> ToDescriptionLocaKey(bubbleshooter::DesperateBuyType type);
std::optional<std::string_view> ToHeadlineLocaKey(bubbleshooter::DesperateBuyType type);

}  // namespace kq::qb::playfab
