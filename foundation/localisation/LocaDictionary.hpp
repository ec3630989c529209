#pragma once
// One language's texts, the asset "loca_" + language code: two parallel lists of keys and
// texts, of equal length, each key once.
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::localisation {

class LocaDictionary {
public:
    static constexpr const char* LANGUAGE_ASSET_PREFIX = "loca_";

    std::vector<std::string> keys;
    std::vector<std::string> values;

    // Appends the pair unless the key is already present.
    void Add(const std::string& key, const std::string& value);
    // Key to text, built position by position (a later duplicate key wins; a key without a
    // text in the shorter list is left out).
    std::unordered_map<std::string, std::string> GetDictionary() const;
};

QB_JSON_RECORD(LocaDictionary, keys, values)

}  // namespace kq::lib::localisation
