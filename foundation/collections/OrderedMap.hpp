#pragma once
// A hash map that iterates its (key, value) pairs in insertion order; replacing a value keeps its
// place, erasing keeps the order of the rest. Used wherever the order of a map can be observed.
#include <functional>
#include <utility>

#include "foundation/collections/OrderedStore.hpp"

namespace kq::lib {

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedMap {
    using Item = std::pair<const K, V>;
    struct KeyOf {
        const K& operator()(const Item& item) const { return item.first; }
    };
    using Store = detail::OrderedStore<K, Item, KeyOf, Hash, Equal>;

public:
    using value_type = Item;
    using iterator = typename Store::iterator;
    using const_iterator = typename Store::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Item> items) {
        for (const auto& item : items) TryAdd(item.first, item.second);
    }

    // Adds the pair at the end; false (and no change) when the key is present.
    bool TryAdd(const K& key, V value) { return store_.Emplace(key, key, std::move(value)).second; }
    // Sets the value of the key: replaced in place when present, else added at the end.
    void Set(const K& key, V value) {
        auto [it, added] = store_.Emplace(key, key, value);
        if (!added) it->second = std::move(value);
    }
    // The value of the key, added with a default value at the end when absent.
    V& operator[](const K& key) { return store_.Emplace(key, key, V{}).first->second; }

    // The value of the key, or null when absent.
    V* Find(const K& key) {
        const auto it = store_.Find(key);
        return it == store_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        const auto it = store_.Find(key);
        return it == store_.end() ? nullptr : &it->second;
    }
    bool ContainsKey(const K& key) const { return store_.Find(key) != store_.end(); }
    bool Remove(const K& key) { return store_.Erase(key); }
    std::size_t Count() const { return store_.Count(); }
    void Clear() { store_.Clear(); }

    iterator begin() { return store_.begin(); }
    iterator end() { return store_.end(); }
    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

private:
    Store store_;
};

}  // namespace kq::lib
