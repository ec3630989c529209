#pragma once
// An event whose handlers are keyed by their owner, so an owner removes exactly what it added.
// Handlers run in the order they were added; one removed while the event runs is not called
// later in that run, one added while it runs waits for the next.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace input {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler handler) { entries_.push_back({nextId_++, owner, std::move(handler)}); }
    // Removes every handler of the owner; returns whether there was one.
    bool Remove(const void* owner) {
        return std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; }) > 0;
    }
    bool Has(const void* owner) const {
        return std::any_of(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; });
    }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        const uint64_t last = entries_.back().id;
        uint64_t next = entries_.front().id;
        // Walk by id: handlers may change the list under us.
        while (true) {
            auto it = std::find_if(entries_.begin(), entries_.end(), [next](const Entry& e) { return e.id >= next; });
            if (it == entries_.end() || it->id > last) return;
            next = it->id + 1;
            Handler handler = it->handler;  // the entry may be erased while it runs
            handler(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace input
