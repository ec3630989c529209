/*
 * Keeps an entity's components in slots, at most one per exact class, and lets copies share them
 * until needed. A slot filled by CloneOnWrite is marked borrowed and points at the source's
 * component until TakeOwnership clones it. The cached position, the resolved mark and the counted
 * bits mirror the slots, so whatever changes a slot must update them too. Adding or removing a
 * counted class also moves a process-wide epoch, which tells grid models to count again.
 */
#include "board/entities/HexCellEntity.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "board/components/CounterComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpawnerComponent.hpp"

namespace kq::lib::rack {
namespace {

// Atomic, so increments from several threads are not lost; relaxed order promises nothing about
// other memory, so the value tells only that something changed.
std::atomic<std::uint64_t> countedComponentsEpoch{0};

// The CountedBit of the exact class, or 0 for a class that is not counted.
template <class Component>
std::uint8_t BitIfClass(registry::TypeId type, std::size_t typeHash, CountedComponent kind) {
    // The hash is computed once per class and compared first as a cheap filter; the type
    // comparison settles the case of two classes sharing a hash.
    static const std::size_t hash = registry::TypeIdOf<Component>().hash_code();
    return typeHash == hash && type == registry::TypeIdOf<Component>() ? CountedBit(kind) : 0;
}

// At most one term is nonzero, since classes are compared exactly: a RotatorComponent gives 1 << 2
// = 4, a class derived from it gives 0.
std::uint8_t CountedBitOf(registry::TypeId type, std::size_t typeHash) {
    return static_cast<std::uint8_t>(BitIfClass<components::CounterComponent>(type, typeHash, CountedComponent::Counter) |
                                     BitIfClass<components::GateComponent>(type, typeHash, CountedComponent::Gate) |
                                     BitIfClass<components::RotatorComponent>(type, typeHash, CountedComponent::Rotator) |
                                     BitIfClass<components::SpawnerComponent>(type, typeHash, CountedComponent::Spawner));
}

// A counted class came or went on some entity: grid models count again before they next answer.
void CountedComponentsChanged() { countedComponentsEpoch.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::uint64_t CountedComponentsEpoch() { return countedComponentsEpoch.load(std::memory_order_relaxed); }

HexCellEntity::HexCellEntity(const std::vector<ComponentPtr>& components) {
    components_.reserve(components.size());
    for (const ComponentPtr& component : components) {
        AddComponent(component);
    }
}

HexCellEntity::ComponentPtr HexCellEntity::AddComponent(ComponentPtr component) {
    if (component == nullptr) {
        return nullptr;
    }
    const registry::TypeId type = registry::TypeIdOfObject(*component);
    // AddSlot gets its own copy of the pointer, so component is still set for the cast below. A
    // second component of the same class yields null and the first one stays.
    if (!AddSlot(type, type.hash_code(), component)) {
        return nullptr;
    }
    if (auto position = std::dynamic_pointer_cast<components::PositionComponent>(component)) {
        position_ = std::move(position);
    }
    return component;
}

bool HexCellEntity::AddSlot(registry::TypeId type, std::size_t typeHash, ComponentPtr component) {
    if (Find(type, typeHash) != nullptr) {
        return false;
    }
    components_.push_back(Slot{type, typeHash, std::move(component)});
    resolved_ = resolved_ || IsResolutionMark(type, typeHash);
    if (const std::uint8_t counted = CountedBitOf(type, typeHash)) {
        counted_ = static_cast<std::uint8_t>(counted_ | counted);
        CountedComponentsChanged();
    }
    ++revision_;
    return true;
}

bool HexCellEntity::HasComponent(const ComponentPtr& component) const {
    if (component == nullptr) {
        return false;
    }
    const registry::TypeId type = registry::TypeIdOfObject(*component);
    return Find(type, type.hash_code()) != nullptr;
}

bool HexCellEntity::Remove(registry::TypeId type, std::size_t typeHash) {
    const auto it = std::find_if(components_.begin(), components_.end(),
                                 [&](const Slot& slot) { return slot.typeHash == typeHash && slot.type == type; });
    if (it == components_.end()) {
        return false;
    }
    // Without this reset, Position would go on returning a component the entity no longer holds.
    if (it->component == position_) {
        position_.reset();
    }
    if (IsResolutionMark(type, typeHash)) resolved_ = false;
    if (const std::uint8_t counted = CountedBitOf(type, typeHash)) {
        counted_ = static_cast<std::uint8_t>(counted_ & ~counted);
        CountedComponentsChanged();
    }
    components_.erase(it);
    ++revision_;
    return true;
}

void HexCellEntity::TakeOwnership(Slot& slot) const {
    ComponentPtr own = slot.component->Clone();
    assert(registry::TypeIdOfObject(*own) == slot.type && "a component's copy is of its own class");
    // Must come before the slot is overwritten, as the comparison needs the old pointer; otherwise
    // position_ would keep naming the shared component. The static cast relies on the copy being
    // of the same class.
    if (slot.component == position_) position_ = std::static_pointer_cast<components::PositionComponent>(own);
    slot.component = std::move(own);
    slot.borrowed = false;
}

void HexCellEntity::OwnAll() const {
    for (Slot& slot : components_) Owned(slot);
}

// The caller can change the returned component, so a borrowed one is first made the entity's own;
// TakeOwnership repoints position_ before it is returned.
const std::shared_ptr<components::PositionComponent>& HexCellEntity::Position() const {
    if (position_ != nullptr) {
        for (Slot& slot : components_) {
            if (slot.component == position_) {
                Owned(slot);
                break;
            }
        }
    }
    return position_;
}

void HexCellEntity::PlaceAt(engine::Vector2Int offset, engine::Vector3Int cube) {
    using components::PositionComponent;
    Slot* slot = Find(registry::TypeIdOf<PositionComponent>(), TypeHashOf<PositionComponent>());
    if (slot != nullptr && slot->borrowed) {
        const auto& borrowed = static_cast<const PositionComponent&>(*slot->component);
        // An unchanged position needs no copy of its own, so the borrowed component stays shared.
        if (borrowed.Offset == offset && borrowed.Cube == cube) return;
    }
    const std::shared_ptr<PositionComponent> position =
        slot != nullptr ? ComponentCast<PositionComponent>(Owned(*slot)) : AddComponent<PositionComponent>();
    position->Offset = offset;
    position->Cube = cube;
}

// Only the copy's slots are marked borrowed here, so a component changed in place through the
// source shows in the copy until the copy has its own. The epoch does not move, since no grid
// holds the new entity yet.
std::shared_ptr<HexCellEntity> HexCellEntity::CloneOnWrite() const {
    // Copies are what predicted passes run on; the spare slot takes the resolved mark without growing.
    auto copy = std::allocate_shared<HexCellEntity>(PoolAllocator<HexCellEntity>());
    copy->components_.reserve(components_.size() + 1);
    for (const Slot& slot : components_) {
        copy->components_.push_back(Slot{slot.type, slot.typeHash, slot.component, true});
    }
    copy->position_ = position_;
    copy->resolved_ = resolved_;
    copy->counted_ = counted_;
    return copy;
}

std::shared_ptr<HexCellEntity> HexCellEntity::Clone() const {
    // Slot by slot: the classes, their hashes and which component is the position are known already, so
    // nothing is looked up or cast again.
    std::shared_ptr<HexCellEntity> copy = CloneOnWrite();
    copy->OwnAll();
    return copy;
}

}  // namespace kq::lib::rack
