/*
 * Loads the backend's rules, catalogue, stores and standard level list from a content directory
 * and refuses the whole set at the first fault. Files are parsed to JSON, read into records by the
 * codecs, and gathered in one content object. The cross-checks run last, because they compare the
 * parts with each other: stores, bundles, starting grants and the items the game names must all
 * point at catalogue entries. Failures travel as text, with an empty result meaning no fault in
 * the checks and an empty optional meaning a failed load.
 */
#include "services/backend/BackendContent.hpp"

#include "backend/protocol/BackendData.hpp"
#include "foundation/backend/ConsumableItem.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace kq::qb::services {
namespace {
namespace ser = lib::serialization;

// Adding a name here makes its "buypowerupitems_" item required in the catalogue and puts the name
// under the sticker check in CheckBackendContent.
constexpr const char* kPowerUpStickers[] = {"ColorBomb", "ColorRemover", "ClearVisibleRack", "MultiMatcher"};
using Json = ser::Json;

// On failure the result is empty and `error` names the file, so callers can return at once without
// adding a text.
std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "the content file " + path + " is missing";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = "the content file " + path + " is not valid JSON";
        return std::nullopt;
    }
    return json;
}

// The first member of `given` that the record written as `known` does not have, as a path; "" when
// none. Members that are maps (empty objects in `known`) take any key.
std::string UnknownMember(const Json& given, const Json& known, const std::string& path) {
    // A value whose shape differs from the known one is not reported here; only member names are
    // compared, and the codec deals with the types afterwards.
    if (!given.is_object() || !known.is_object() || known.empty()) return {};
    for (const auto& [key, value] : given.items()) {
        const auto member = known.find(key);
        if (member == known.end()) return path + key;
        // The path grows by one name and a dot per level: {"a":{"b":1}} against a known
        // {"a":{"c":0}} gives "a.b".
        if (auto inner = UnknownMember(value, *member, path + key + "."); !inner.empty()) return inner;
    }
    return {};
}

// Wider than the price check below: LV passes here, so a bundle may grant lives although no price
// may ask for them.
bool IsCurrencyCode(const std::string& code) { return code == "GE" || code == "LV" || code == "ST"; }
// Prices are paid in coins or stars; lives are not spent on items.
bool IsPriceCurrency(const std::string& code) { return code == "GE" || code == "ST"; }

template <class T>
bool ReadRecordFile(const std::string& path, T& record, std::string& error) {
    const auto json = ReadJsonFile(path, error);
    if (!json) return false;
    if (!json->is_object()) {
        error = "the content file " + path + " is not a JSON object";
        return false;
    }
    // The codec reports a bad member by throwing; the catch turns that into the same error text
    // and false as the other failures.
    try {
        ser::JsonCodec<T>::Read(*json, record);
    } catch (const std::exception& e) {
        error = "the content file " + path + " does not read: " + e.what();
        return false;
    }
    return true;
}

// The ids of a comma-separated list, trimmed, without empty entries.
std::vector<std::string> SplitIds(const std::string& list) {
    std::vector<std::string> ids;
    std::stringstream in(list);
    std::string id;
    while (std::getline(in, id, ',')) {
        // For " AB , ,C" the first piece has its first letter at 1 and its last at 2, so substr(1,
        // 2) gives "AB"; the blank piece is skipped and "C" follows.
        const auto first = id.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        ids.push_back(id.substr(first, id.find_last_not_of(" \t") - first + 1));
    }
    return ids;
}

}  // namespace

// Builds the ids from the enum and the sticker names, so a new ConsumableItem value becomes a
// required catalogue item with no edit here. The continue offers' ids are added later by
// LoadBackendContent.
std::vector<std::string> ItemIdsTheGameNames() {
    std::vector<std::string> ids;
    for (const auto item : engine::EnumNames<lib::backend::ConsumableItem>::Values()) {
        ids.emplace_back(engine::EnumNames<lib::backend::ConsumableItem>::Name(item));
    }
    for (const char* sticker : kPowerUpStickers) ids.push_back(std::string("buypowerupitems_") + sticker);
    ids.emplace_back("outoflives_ExtraLives");
    ids.emplace_back("grulkpower_ExtraCharge");
    return ids;
}

// Returns the first fault found, or an empty string. The order matters: the first catalogue loop
// fills `ids`, and every later lookup relies on that set being complete.
std::string CheckBackendContent(const BackendContent& content) {
    const auto& rules = content.rules;
    if (rules.lives.maxLives < 1 || rules.lives.secondsPerLife < 1) return "rules: lives need a cap and a recharge time of at least 1";
    if (rules.ads.livesPerAd < 1 || rules.ads.adsPerDay < 0) return "rules: ads must give at least one life and have a daily cap of 0 or more";
    if (rules.retentionHours < 1) return "rules: retentionHours must be at least 1";
    if (rules.names.minLength < 1 || rules.names.maxLength < rules.names.minLength) return "rules: the name lengths do not make a range";
    if (content.standardLevels.empty()) return "the standard funnel has no levels";

    std::set<std::string> ids;
    for (const auto& item : content.catalog) {
        if (item.ItemId.empty()) return "catalog: an item has no ItemId";
        // insert reports false in `second` when the id is already there, so one call both records
        // the id and finds duplicates.
        if (!ids.insert(item.ItemId).second) return "catalog: the item " + item.ItemId + " is listed twice";
        for (const auto& [code, price] : item.VirtualCurrencyPrices) {
            if (!IsPriceCurrency(code)) return "catalog: the item " + item.ItemId + " has a price in " + code + ", which is not GE or ST";
            if (price < 1) return "catalog: the item " + item.ItemId + " has a price of 0";
        }
        // A bundle tagged so (a shop pack) grants its contents, which carry their own durations.
        if (!item.Bundle && std::find(item.Tags.begin(), item.Tags.end(), "UnlimitedLives") != item.Tags.end()) {
            // An item that carries the tag itself must state its duration: custom data that does
            // not read, or a duration below 1, refuses the content.
            const auto data = ser::JsonRecord::FromJson<playfab::UnlimitedLivesItemData>(item.CustomData);
            if (!data || data->unlimitedLivesDuration < 1) {
                return "catalog: the unlimited-lives item " + item.ItemId + " has no duration in its custom data";
            }
        }
    }
    for (const char* sticker : kPowerUpStickers) {
        // Applies only to stickers the catalogue lists: with "ColorBomb" present, "ColorBombItem"
        // must be too; without it, nothing is asked.
        if (ids.count(sticker) && !ids.count(std::string(sticker) + "Item")) {
            return std::string("catalog: the sticker ") + sticker + " has no power-up " + sticker + "Item to become";
        }
    }
    for (const auto& id : content.requiredItems) {
        if (!ids.count(id)) return "catalog: the item " + id + ", which the game names, is missing";
    }
    std::set<std::string> storeIds;
    for (const auto& store : content.stores) {
        if (store.StoreId.empty() || !storeIds.insert(store.StoreId).second) return "stores: a store id is empty or listed twice";
        for (const auto& entry : store.Store) {
            if (!ids.count(entry.ItemId)) return "stores: the store " + store.StoreId + " names the unknown item " + entry.ItemId;
            for (const auto& [code, price] : entry.VirtualCurrencyPrices) {
                if (!IsPriceCurrency(code) || price < 1) return "stores: the store " + store.StoreId + " has a bad price for " + entry.ItemId;
            }
        }
    }
    // A second pass over the catalogue, because a bundle may name an item listed after it, which
    // the first loop would not have met yet.
    for (const auto& item : content.catalog) {
        if (!item.Bundle) continue;
        for (const auto& bundled : item.Bundle->BundledItems) {
            if (!ids.count(bundled)) return "catalog: the bundle " + item.ItemId + " names the unknown item " + bundled;
            if (bundled == item.ItemId) return "catalog: the bundle " + item.ItemId + " contains itself";
        }
        for (const auto& [code, amount] : item.Bundle->BundledVirtualCurrencies) {
            if (!IsCurrencyCode(code)) return "catalog: the bundle " + item.ItemId + " grants the unknown currency " + code;
        }
    }
    // Starting currencies may be 0 but not negative, while a starting item must have a count of at
    // least 1.
    for (const auto& [code, amount] : rules.startingGrants.currencies) {
        if (code != "GE" && code != "ST") return "rules: the starting grants name the currency " + code + ", which is not GE or ST";
        if (amount < 0) return "rules: the starting grant of " + code + " is negative";
    }
    for (const auto& [id, count] : rules.startingGrants.items) {
        if (!ids.count(id)) return "rules: the starting grants name the unknown item " + id;
        if (count < 1) return "rules: the starting grant of " + id + " is not at least 1";
    }
    return {};
}

// Each step returns on its first failure with `error` already set, so the caller gets either
// complete, checked content or nothing.
std::optional<BackendContent> LoadBackendContent(const std::string& dir, std::string& error) {
    BackendContent content;

    const std::string rulesPath = dir + "/server/rules.json";
    const auto rules = ReadJsonFile(rulesPath, error);
    if (!rules) return std::nullopt;
    // Default rules written out as JSON serve as the list of allowed names, so a new member that
    // the codec writes is accepted without a change here. The test runs on the raw JSON, before
    // the record is read, and a misspelt rule is refused with its full path.
    if (const auto unknown = UnknownMember(*rules, ser::JsonRecord::ToJsonValue(BackendRules{}), ""); !unknown.empty()) {
        error = "the content file " + rulesPath + " has the unknown rule " + unknown;
        return std::nullopt;
    }
    try {
        ser::JsonCodec<BackendRules>::Read(*rules, content.rules);
    } catch (const std::exception& e) {
        error = "the content file " + rulesPath + " does not read: " + e.what();
        return std::nullopt;
    }

    CatalogFile catalog;
    if (!ReadRecordFile(dir + "/server/catalog.json", catalog, error)) return std::nullopt;
    content.catalogVersion = catalog.CatalogVersion;
    content.catalog = std::move(catalog.Catalog);
    StoresFile stores;
    if (!ReadRecordFile(dir + "/server/stores.json", stores, error)) return std::nullopt;
    content.stores = std::move(stores.Stores);

    // The continue offers name their catalogue items in the game's configuration.
    content.requiredItems = ItemIdsTheGameNames();
    const std::string continuePath = dir + "/commons_config/DesperateBuyConfiguration.json";
    const auto continueItems = ReadJsonFile(continuePath, error);
    if (!continueItems) return std::nullopt;
    for (const char* member : {"extraBubblesItems", "timeExtenderItems"}) {
        // A file that is not an object takes the end iterator, so it gets the same error as one
        // lacking the member.
        const auto found = continueItems->is_object() ? continueItems->find(member) : continueItems->end();
        if (found == continueItems->end() || !found->is_string()) {
            error = "the content file " + continuePath + " has no list " + member;
            return std::nullopt;
        }
        // Both lists are comma-separated text in a single string. Their ids join the required
        // items, so an offer naming an item outside the catalogue fails the check below.
        for (auto& id : SplitIds(found->get<std::string>())) content.requiredItems.push_back(std::move(id));
    }

    const std::string funnelPath = dir + "/commons_levels/" + kStandardFunnelId + ".json";
    const auto funnel = ReadJsonFile(funnelPath, error);
    if (!funnel) return std::nullopt;
    const auto levels = funnel->is_object() ? funnel->find("Levels") : funnel->end();
    if (levels == funnel->end() || !levels->is_array() || levels->empty()) {
        error = "the funnel " + funnelPath + " has no levels";
        return std::nullopt;
    }
    // Level ids keep the file's order; an entry that is empty or not a string refuses the whole
    // funnel.
    for (const auto& id : *levels) {
        if (!id.is_string() || id.get<std::string>().empty()) {
            error = "the funnel " + funnelPath + " names a level that is not a text";
            return std::nullopt;
        }
        content.standardLevels.push_back(id.get<std::string>());
    }

    // Has to come after all parts are filled, since an empty level list or catalogue would itself
    // count as a fault.
    if (auto fault = CheckBackendContent(content); !fault.empty()) {
        error = "the backend content in " + dir + " is refused: " + fault;
        return std::nullopt;
    }
    return content;
}

}  // namespace kq::qb::services
