#pragma once
// The storage shared by OrderedSet and OrderedMap: items in a list (insertion order, stable
// positions) and a hash index from key to item, so lookup, insertion and erase are O(1) and an
// erase leaves the order of the other items as it was.
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace kq::lib::detail {

template <class Key, class Item, class KeyOf, class Hash, class Equal>
class OrderedStore {
public:
    using List = std::list<Item>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    OrderedStore() = default;
    OrderedStore(const OrderedStore& other) { CopyFrom(other); }
    OrderedStore& operator=(const OrderedStore& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    OrderedStore(OrderedStore&&) noexcept = default;
    OrderedStore& operator=(OrderedStore&&) noexcept = default;

    iterator Find(const Key& key) {
        const auto it = index_.find(key);
        return it == index_.end() ? items_.end() : it->second;
    }
    const_iterator Find(const Key& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? items_.cend() : const_iterator(it->second);
    }

    // Appends the item unless its key is present; returns its position and whether it was added.
    template <class... Args>
    std::pair<iterator, bool> Emplace(const Key& key, Args&&... args) {
        if (const auto it = index_.find(key); it != index_.end()) return {it->second, false};
        items_.emplace_back(std::forward<Args>(args)...);
        const auto last = std::prev(items_.end());
        index_.emplace(KeyOf{}(*last), last);
        return {last, true};
    }

    bool Erase(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return false;
        items_.erase(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        index_.clear();
        items_.clear();
    }

    std::size_t Count() const { return items_.size(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    void CopyFrom(const OrderedStore& other) {
        for (const auto& item : other.items_) {
            items_.push_back(item);
            index_.emplace(KeyOf{}(items_.back()), std::prev(items_.end()));
        }
    }

    List items_;
    std::unordered_map<Key, iterator, Hash, Equal> index_;
};

}  // namespace kq::lib::detail
