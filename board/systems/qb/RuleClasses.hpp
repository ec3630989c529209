#pragma once
// The game's own rules that react to the reports of particular library rules name those rules by
// their registered full names, so they need not see their classes.
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::rack::systems {

class RuleClasses {
public:
    // The classes registered under the names; a name not registered adds nothing (no such rule can
    // be configured, so it never reports).
    static std::unordered_set<lib::registry::TypeId> Resolve(const lib::registry::ClassRegistry& classes,
                                                             std::initializer_list<std::string_view> fullNames) {
        std::unordered_set<lib::registry::TypeId> types;
        for (const std::string_view name : fullNames) {
            if (const auto type = classes.Resolve(name)) types.insert(*type);
        }
        return types;
    }
};

}  // namespace kq::qb::rack::systems
