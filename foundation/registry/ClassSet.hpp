#pragma once
// A set of classes read from a list of class names in data. A name that resolves to no registered
// class becomes one entry that matches nothing, so a list of only unknown names is not an empty set.
// Entries keep the order of first appearance.
#include <optional>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::registry {

class ClassSet {
public:
    ClassSet() = default;

    // Resolves each name through the registry; repeated classes are kept once.
    static ClassSet FromNames(const ClassRegistry& registry, const std::vector<std::string>& names);
    // The full names of the classes, in order; the matches-nothing entry is written as "", which reads
    // back as the same entry.
    std::vector<std::string> ToNames(const ClassRegistry& registry) const;

    void Add(std::optional<TypeId> type);
    bool Contains(TypeId type) const;
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<std::optional<TypeId>>& Entries() const { return entries_; }

    bool operator==(const ClassSet&) const = default;

private:
    std::vector<std::optional<TypeId>> entries_;
};

}  // namespace kq::lib::registry
