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
#include "foundation/backend/StoreItem.hpp"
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

// The file forms of the catalogue and the stores.
struct CatalogFile {
    std::string CatalogVersion;
    std::vector<lib::backend::CatalogItem> Catalog;
};
QB_JSON_RECORD(CatalogFile, CatalogVersion, Catalog)

struct StoreFileEntry {
    std::string StoreId;
    std::vector<lib::backend::StoreItem> Store;
};
QB_JSON_RECORD(StoreFileEntry, StoreId, Store)

struct StoresFile {
    std::vector<StoreFileEntry> Stores;
};
QB_JSON_RECORD(StoresFile, Stores)

struct BackendContent {
    BackendRules rules;
    std::string catalogVersion;
    std::vector<lib::backend::CatalogItem> catalog;
    std::vector<StoreFileEntry> stores;
    std::vector<std::string> standardLevels;  // the standard funnel's level ids, in order
    // Item ids the game asks for by name (consumables, power-up bundles, the lives refill, the
    // character-power charge, the continue offers); each must be in the catalogue.
    std::vector<std::string> requiredItems;
};

// The item ids the game names in code.
std::vector<std::string> ItemIdsTheGameNames();

// The standard funnel the backend advances wins along.
inline constexpr const char* kStandardFunnelId = "main";

// Reads {dir}/server/rules.json, catalog.json and stores.json, {dir}/commons_levels/main.json and
// the continue offers' items in {dir}/commons_config/DesperateBuyConfiguration.json;
// none, with the reason in `error`, when a file is missing, does not read or fails the cross-check.
std::optional<BackendContent> LoadBackendContent(const std::string& dir, std::string& error);
// The first fault of content made in code or read from files, or "" when it is sound.
std::string CheckBackendContent(const BackendContent& content);

}  // namespace kq::qb::services
