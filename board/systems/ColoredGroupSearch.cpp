/*
 * Walks a colour group step by step, using a queue with a read position and a hash set of examined
 * entities. Start seeds both with the root; each Next first spreads from the entity handed out
 * before, then hands out the following one. The colour must stay the same throughout a search,
 * because rejected neighbours are not tested again.
 */
#include "board/systems/ColoredGroupSearch.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "board/components/Extensions.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::rack::systems {
namespace {

// Must be a power of two: the slot mask is the size minus one, and doubling keeps it valid.
constexpr std::size_t kInitialSlots = 64;

std::size_t SlotOf(const HexCellEntity* entity, std::size_t mask) {
    // Entities are heap objects aligned to 16 bytes: the low bits carry nothing.
    const auto bits = reinterpret_cast<std::uintptr_t>(entity) >> 4;
    return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ULL) & mask;
}

}  // namespace

void ColoredGroupSearch::Start(HexCellEntityPtr root) {
    Reset();
    if (examined_.empty()) examined_.assign(kInitialSlots, nullptr);
    // Recorded at once, so the walk cannot add the root again through a neighbour. The root must
    // not be null, as null marks a free slot.
    Examine(root.get());
    queue_.push_back(std::move(root));
}

HexCellEntityPtr ColoredGroupSearch::Next(const IGridManager& gridManager, BubbleColor color) {
    if (head_ > 0) {
        // The entity handed out last spreads now, when the walk moves on.
        const engine::Vector3Int cube = queue_[head_ - 1]->CubePosition();
        for (const engine::Vector3Int& offset : HexGridUtils::NEIGHBOUR_OFFSETS) {
            HexCellEntityPtr neighbour = gridManager.GetEntity(cube + offset);
            // Examine runs before the colour test, so a neighbour of another colour is also
            // recorded and looked at only once.
            if (neighbour && Examine(neighbour.get()) && components::extensions::MatchesWithColor(neighbour, color)) {
                queue_.push_back(std::move(neighbour));
            }
        }
    }
    if (head_ == queue_.size()) {
        Reset();
        return nullptr;
    }
    // The entry stays in the queue, because the next step needs its position.
    return queue_[head_++];
}

bool ColoredGroupSearch::Examine(const HexCellEntity* entity) {
    // With 64 slots, the 32nd entity still fits (64 is not above 64); with 32 recorded, the next
    // call gives 66 and doubles the table to 128.
    if ((examinedCount_ + 1) * 2 > examined_.size()) {
        // Kept at most half full, so probes stay short.
        std::vector<const HexCellEntity*> old(examined_.size() * 2, nullptr);
        old.swap(examined_);
        examinedCount_ = 0;
        for (const HexCellEntity* kept : old) {
            if (kept != nullptr) Examine(kept);
        }
    }
    const std::size_t mask = examined_.size() - 1;
    // Probing wraps around at the end and must stop, since at least half the slots are free.
    for (std::size_t slot = SlotOf(entity, mask);; slot = (slot + 1) & mask) {
        if (examined_[slot] == entity) return false;
        if (examined_[slot] == nullptr) {
            examined_[slot] = entity;
            ++examinedCount_;
            return true;
        }
    }
}

void ColoredGroupSearch::Reset() {
    queue_.clear();
    head_ = 0;
    if (examinedCount_ > 0) std::fill(examined_.begin(), examined_.end(), nullptr);
    examinedCount_ = 0;
}

}  // namespace kq::lib::rack::systems
