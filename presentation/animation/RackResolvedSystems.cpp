/*
 * Gathers a group's reports into one entry per rule type, ordered by each type's first report.
 * Only the first used_ entries count; those behind them are spare slots kept for their storage.
 */
#include "presentation/animation/IRackAnimationStep.hpp"

namespace kq::qb::bubbleshooter::animation {

void RackResolvedSystems::Add(lib::registry::TypeId type, const lib::rack::systems::ResolvedEntities& entities) {
    for (std::size_t i = 0; i < used_; ++i) {
        if (entries_[i].Type == type) {
            entries_[i].Entities.insert(entries_[i].Entities.end(), entities.begin(), entities.end());
            return;
        }
    }
    // Grows only when no spare slot is left: after a Clear of three entries, the next three new
    // types reuse those slots.
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry& entry = entries_[used_++];
    entry.Type = type;
    entry.Entities.assign(entities.begin(), entities.end());
}

const lib::rack::systems::ResolvedEntities* RackResolvedSystems::Find(lib::registry::TypeId type) const {
    for (std::size_t i = 0; i < used_; ++i) {
        if (entries_[i].Type == type) return &entries_[i].Entities;
    }
    // Null means the rule reported nothing since the last Clear.
    return nullptr;
}

void RackResolvedSystems::Clear() {
    // The lists keep their storage; their entities are let go now, not at the next reuse.
    for (std::size_t i = 0; i < used_; ++i) entries_[i].Entities.clear();
    used_ = 0;
}

}  // namespace kq::qb::bubbleshooter::animation
