#pragma once
// Animator parameter hashes computed once: for a list of names, or for every value of an enum
// (addressed by the value's name), kept in declaration order.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/OrderedMap.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::animation {

class AnimationUtils {
public:
    static std::vector<int> CreateHashes(const std::vector<std::string>& names) {
        std::vector<int> hashes;
        hashes.reserve(names.size());
        for (const auto& name : names) hashes.push_back(anim::StringToHash(name));
        return hashes;
    }

    // The comparer hashes and compares the enum's values (operator()(T) and operator()(T, T)).
    template <engine::NamedEnum T, class Comparer>
    static OrderedMap<T, int, Comparer, Comparer> CreateHashes(const Comparer& /*equalityComparer*/) {
        OrderedMap<T, int, Comparer, Comparer> hashes;
        for (const T value : engine::EnumNames<T>::Values()) {
            hashes.TryAdd(value, anim::StringToHash(engine::EnumNames<T>::Name(value)));
        }
        return hashes;
    }
};

}  // namespace kq::lib::animation
