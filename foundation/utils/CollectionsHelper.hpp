#pragma once
// Collection helpers, and the class-name lists of configuration turned into classes and back
// through the game's closed class registry.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib {

class CollectionsHelper {
public:
    // The median of a sorted copy: the middle value, or the mean of the two middle values;
    // 0 for no values.
    static float Median(std::span<const int> values);
    static float Median(std::span<const float> values);

    // The class of each name, in order; a name of no registered class gives none at its place.
    static std::vector<std::optional<registry::TypeId>> StringsToTypes(
        const std::vector<std::string>& typeNames,
        const registry::ClassRegistry& classes = registry::ClassRegistry::Shared());
    // The dotted full name of each class, in order (empty for a class that is not registered).
    static std::vector<std::string> TypesToStrings(
        const std::vector<registry::TypeId>& types,
        const registry::ClassRegistry& classes = registry::ClassRegistry::Shared());
};

}  // namespace kq::lib
