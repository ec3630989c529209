#pragma once
// Small extensions of the standard containers and scene objects used across the game.
#include <ranges>

#include "platform/engine/GameObject.hpp"

namespace kq::lib::extensionmethods {

class Extensions {
public:
    // The first T found below the transform, skipping the transform itself: each direct child in
    // order is searched with its subtree (active objects only); null without a transform.
    template <class T>
    static T* GetComponentInChildrenIgnoringParent(const engine::Transform* transform) {
        if (transform == nullptr) return nullptr;
        for (const auto& child : transform->GetGameObject().Children()) {
            if (T* found = child->template GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }

    // Adds every element of `range` to `set`, in the range's order (present ones are kept).
    template <class Set, std::ranges::input_range Range>
    static void AddRange(Set& set, const Range& range) {
        for (const auto& element : range) {
            if constexpr (requires { set.Add(element); }) {
                set.Add(element);
            } else {
                set.insert(element);
            }
        }
    }
};

}  // namespace kq::lib::extensionmethods
