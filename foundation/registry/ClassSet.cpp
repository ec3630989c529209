/*
 * Converts lists of class names to an ordered set and back, with the registry translating both
 * ways. FromNames sends each result through Add, the one place where duplicates are dropped.
 */
#include "foundation/registry/ClassSet.hpp"

#include <algorithm>

namespace kq::lib::registry {

ClassSet ClassSet::FromNames(const ClassRegistry& registry, const std::vector<std::string>& names) {
    ClassSet set;
    for (const std::string& name : names) {
        set.Add(registry.Resolve(name));
    }
    return set;
}

std::vector<std::string> ClassSet::ToNames(const ClassRegistry& registry) const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const std::optional<TypeId>& entry : entries_) {
        const std::string* name = entry ? registry.NameOf(*entry) : nullptr;
        names.push_back(name ? *name : std::string());
    }
    return names;
}

void ClassSet::Add(std::optional<TypeId> type) {
    // Two empty optionals compare equal, so unknown names share one entry: A, unknown, A, unknown
    // gives two entries.
    if (std::find(entries_.begin(), entries_.end(), type) == entries_.end()) {
        entries_.push_back(type);
    }
}

bool ClassSet::Contains(TypeId type) const {
    // The argument becomes a filled optional, which can't equal the empty entry.
    return std::find(entries_.begin(), entries_.end(), std::optional<TypeId>(type)) != entries_.end();
}

}  // namespace kq::lib::registry
