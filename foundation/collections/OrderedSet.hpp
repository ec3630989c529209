#pragma once
// A hash set that iterates in insertion order; erasing keeps the order of the rest.
// Used wherever the order of a set's elements can be observed.
#include <functional>

#include "foundation/collections/OrderedStore.hpp"

namespace kq::lib {

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class OrderedSet {
    struct Identity {
        const T& operator()(const T& v) const { return v; }
    };
    using Store = detail::OrderedStore<T, T, Identity, Hash, Equal>;

public:
    using value_type = T;
    using const_iterator = typename Store::const_iterator;
    using iterator = const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values) {
        for (const auto& v : values) Add(v);
    }

    // Adds the value at the end; false when it was already present (its place is kept).
    bool Add(const T& value) { return store_.Emplace(value, value).second; }
    bool Remove(const T& value) { return store_.Erase(value); }
    bool Contains(const T& value) const { return store_.Find(value) != store_.end(); }
    std::size_t Count() const { return store_.Count(); }
    void Clear() { store_.Clear(); }

    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

private:
    Store store_;
};

}  // namespace kq::lib
