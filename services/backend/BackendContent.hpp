#pragma once
// What the local backend serves from files: the rules (lives, ads, starting grants, the lowest
// client version, the ledger's retention, player names), the item catalogue and the standard
// funnel's level ids. Read once at start and cross-checked: a file that is missing or does not
// read, a mistyped rule, or a grant naming an item the catalogue lacks stops the start, naming it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/CatalogItem.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::services {

struct LivesRules {
    int maxLives = 5;
    int secondsPerLife = 1800;
};
QB_JSON_RECORD(LivesRules, maxLives, secondsPerLife)

struct AdRules {
    std::string placement = "Quillaby_Rewarded_OutOfLives";  // the one rewarded placement that pays lives
    int livesPerAd = 1;
    int adsPerDay = 5;  // per UTC day
};
QB_JSON_RECORD(AdRules, placement, livesPerAd, adsPerDay)

// Given once per account, at its first initialisation: currency code -> amount, item id -> count.
struct StartingGrants {
    std::map<std::string, std::int32_t> currencies;
    std::map<std::string, std::int32_t> items;
};
QB_JSON_RECORD(StartingGrants, currencies, items)

struct NameRules {
    int minLength = 2;   // characters after trimming
    int maxLength = 20;
};
QB_JSON_RECORD(NameRules, minLength, maxLength)

struct BackendRules {
    LivesRules lives;
    AdRules ads;
    StartingGrants startingGrants;
    int lowestClientVersion = 0;  // older clients are asked to upgrade
    int retentionHours = 24;      // how long answered operations are kept (level results for ever)
    NameRules names;
};
QB_JSON_RECORD(BackendRules, lives, ads, startingGrants, lowestClientVersion, retentionHours, names)

struct BackendContent {
    BackendRules rules;
    std::vector<lib::backend::CatalogItem> catalog;
    std::vector<std::string> standardLevels;  // the standard funnel's level ids, in order
};

// The standard funnel the backend advances wins along.
inline constexpr const char* kStandardFunnelId = "main";

// Reads {dir}/server/rules.json, {dir}/server/catalog.json and {dir}/commons_levels/main.json;
// none, with the reason in `error`, when a file is missing, does not read or fails the cross-check.
std::optional<BackendContent> LoadBackendContent(const std::string& dir, std::string& error);
// The first fault of content made in code or read from files, or "" when it is sound.
std::string CheckBackendContent(const BackendContent& content);

}  // namespace kq::qb::services
