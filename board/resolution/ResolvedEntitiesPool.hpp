#pragma once
// Lists of entities a rule keeps between calls, so that a warm pass builds its reports without
// touching the heap. A lease hands out an empty list and takes it back, emptied, when it ends: the
// pool holds no entity between calls. A call that re-enters the rule while a list is out (a listener
// starting another pass during a report) leases a second list, so nested calls never share one.
#include <utility>
#include <vector>

#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

class ResolvedEntitiesPool {
public:
    class Lease {
    public:
        explicit Lease(ResolvedEntitiesPool& pool) : pool_(pool) {
            if (!pool_.free_.empty()) {
                list_ = std::move(pool_.free_.back());
                pool_.free_.pop_back();
            }
        }
        ~Lease() {
            list_.clear();
            pool_.free_.push_back(std::move(list_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        ResolvedEntities& operator*() { return list_; }
        ResolvedEntities* operator->() { return &list_; }

    private:
        ResolvedEntitiesPool& pool_;
        ResolvedEntities list_;
    };

    // An empty list for the caller until the lease ends.
    Lease Borrow() { return Lease(*this); }

private:
    std::vector<ResolvedEntities> free_;
};

}  // namespace kq::lib::rack::systems
