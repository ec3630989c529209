#include "services/backend/BackendContent.hpp"

#include <fstream>
#include <set>
#include <sstream>

namespace kq::qb::services {
namespace {
namespace ser = lib::serialization;
using Json = ser::Json;

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "the content file " + path + " is missing";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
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
    if (!given.is_object() || !known.is_object() || known.empty()) return {};
    for (const auto& [key, value] : given.items()) {
        const auto member = known.find(key);
        if (member == known.end()) return path + key;
        if (auto inner = UnknownMember(value, *member, path + key + "."); !inner.empty()) return inner;
    }
    return {};
}

bool IsCurrencyCode(const std::string& code) { return code == "GE" || code == "LV" || code == "ST"; }

}  // namespace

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
        if (!ids.insert(item.ItemId).second) return "catalog: the item " + item.ItemId + " is listed twice";
        for (const auto& [code, price] : item.VirtualCurrencyPrices) {
            if (!IsCurrencyCode(code)) return "catalog: the item " + item.ItemId + " has a price in the unknown currency " + code;
        }
    }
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

std::optional<BackendContent> LoadBackendContent(const std::string& dir, std::string& error) {
    BackendContent content;

    const std::string rulesPath = dir + "/server/rules.json";
    const auto rules = ReadJsonFile(rulesPath, error);
    if (!rules) return std::nullopt;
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

    const std::string catalogPath = dir + "/server/catalog.json";
    const auto catalog = ReadJsonFile(catalogPath, error);
    if (!catalog) return std::nullopt;
    try {
        if (!catalog->is_array()) throw std::runtime_error("expected a list of items");
        ser::JsonCodec<std::vector<lib::backend::CatalogItem>>::Read(*catalog, content.catalog);
    } catch (const std::exception& e) {
        error = "the content file " + catalogPath + " does not read: " + e.what();
        return std::nullopt;
    }

    const std::string funnelPath = dir + "/commons_levels/" + kStandardFunnelId + ".json";
    const auto funnel = ReadJsonFile(funnelPath, error);
    if (!funnel) return std::nullopt;
    const auto levels = funnel->is_object() ? funnel->find("Levels") : funnel->end();
    if (levels == funnel->end() || !levels->is_array() || levels->empty()) {
        error = "the funnel " + funnelPath + " has no levels";
        return std::nullopt;
    }
    for (const auto& id : *levels) {
        if (!id.is_string() || id.get<std::string>().empty()) {
            error = "the funnel " + funnelPath + " names a level that is not a text";
            return std::nullopt;
        }
        content.standardLevels.push_back(id.get<std::string>());
    }

    if (auto fault = CheckBackendContent(content); !fault.empty()) {
        error = "the backend content in " + dir + " is refused: " + fault;
        return std::nullopt;
    }
    return content;
}

}  // namespace kq::qb::services
