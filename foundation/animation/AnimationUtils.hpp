#pragma once
// Animator parameter hashes computed once: for a list of names, or for every value of an enum
// (addressed by the value's name), kept in declaration order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/OrderedMap.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::animation {

// The equality comparer of an enumeration of animator parameters or tags for hash maps:
// GetHashCode is the value's number itself, Equals is plain equality.
template <class E>
struct EnumValueComparer {
    std::size_t operator()(E value) const { return static_cast<std::size_t>(value); }
    bool operator()(E a, E b) const { return a == b; }
    bool Equals(E a, E b) const { return a == b; }
    int GetHashCode(E value) const { return static_cast<int>(value); }
};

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
