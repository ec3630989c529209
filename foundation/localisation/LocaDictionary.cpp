/*
 * Keeps keys and texts in step by appending to both lists together, and turns them into a lookup
 * map on request.
 */
#include "foundation/localisation/LocaDictionary.hpp"

#include <algorithm>

namespace kq::lib::localisation {

void LocaDictionary::Add(const std::string& key, const std::string& value) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
    values.push_back(value);
}

std::unordered_map<std::string, std::string> LocaDictionary::GetDictionary() const {
    std::unordered_map<std::string, std::string> dictionary;
    // Bounds the loop by the shorter list: three keys with two texts give two entries.
    const size_t count = std::min(keys.size(), values.size());
    dictionary.reserve(count);
    for (size_t i = 0; i < count; ++i) dictionary[keys[i]] = values[i];
    return dictionary;
}

}  // namespace kq::lib::localisation
