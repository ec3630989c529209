#pragma once
// A board entity: a bag of components with at most one component of each exact class.
//
// Components are kept in the order they were added. Exact-class operations (Add, Get, Has, Remove)
// compare the registry's class identity; group operations (HasComponentGroup, GetComponentByGroup,
// GetTagComponent) ask whether a component is an instance of an interface or base class.
//
// A copy made by CloneOnWrite starts out reading its source's components and copies each one the first
// time it hands that component out (GetComponent, GetComponentByGroup, GetTagComponent,
// GetAllcomponents, Position), so a copy that is only asked what it has allocates no components.
#include <cassert>
#include <cstdint>
#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/entities/CountedComponent.hpp"
#include "board/entities/PoolAllocator.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

class HexCellEntity {
public:
    using ComponentPtr = std::shared_ptr<components::IComponent>;

    struct Slot {
        registry::TypeId type;
        std::size_t typeHash;  // type.hash_code(), compared first: most probes miss, and a miss of two
                               // type identities compares their names character by character
        ComponentPtr component;
        bool borrowed = false;  // still the source's object (CloneOnWrite): copied before it is handed out
    };

    // The components in iteration order. The entity must not gain or lose components while a view is
    // walked; a change is a programming error, caught by an assertion in debug builds.
    class ComponentView {
    public:
        class iterator {
        public:
            iterator(const HexCellEntity* owner, std::size_t index, std::uint64_t revision)
                : owner_(owner), index_(index), revision_(revision) {}
            const ComponentPtr& operator*() const {
                Check();
                return owner_->components_[index_].component;
            }
            iterator& operator++() {
                Check();
                ++index_;
                return *this;
            }
            bool operator==(const iterator& other) const {
                Check();
                return index_ == other.index_;
            }

        private:
            void Check() const {
                assert(owner_->revision_ == revision_ && "components changed while they were iterated");
            }
            const HexCellEntity* owner_;
            std::size_t index_;
            std::uint64_t revision_;
        };

        explicit ComponentView(const HexCellEntity& owner) : owner_(&owner), revision_(owner.revision_) {}
        iterator begin() const { return {owner_, 0, revision_}; }
        iterator end() const { return {owner_, owner_->components_.size(), revision_}; }
        std::size_t size() const { return owner_->components_.size(); }

    private:
        const HexCellEntity* owner_;
        std::uint64_t revision_;
    };

    HexCellEntity() = default;
    // Adds each component in order, as AddComponent does.
    explicit HexCellEntity(const std::vector<ComponentPtr>& components);

    // Adds the component under its exact class. Returns it, or null when it is null or a component of
    // the same exact class is already present (the present one stays).
    ComponentPtr AddComponent(ComponentPtr component);

    template <class T>
    std::shared_ptr<T> AddComponent(std::shared_ptr<T> component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<components::IComponent, T>) {
            // A final class is the object's exact class, so the slot is made without asking the object.
            if (component == nullptr || !AddSlot(registry::TypeIdOf<T>(), TypeHashOf<T>(), component)) return nullptr;
            if constexpr (std::is_base_of_v<components::PositionComponent, T>) position_ = component;
            return component;
        } else {
            return AddComponent(ComponentPtr(component)) ? component : nullptr;
        }
    }

    // Adds a new default T. A component class that holds no data may offer one instance for every
    // entity (a static SharedInstance()); that instance is added instead of a new one.
    template <class T>
    std::shared_ptr<T> AddComponent() {
        if constexpr (requires {
                          { T::SharedInstance() } -> std::convertible_to<std::shared_ptr<T>>;
                      }) {
            return AddComponent(std::shared_ptr<T>(T::SharedInstance()));
        } else {
            return AddComponent(std::make_shared<T>());
        }
    }

    // The component stored under exactly class T (not a subclass), or null.
    template <class T>
    std::shared_ptr<T> GetComponent() const {
        Slot* slot = Find(registry::TypeIdOf<T>(), TypeHashOf<T>());
        return slot ? ComponentCast<T>(Owned(*slot)) : nullptr;
    }

    template <class T>
    bool HasComponent() const {
        // The resolution mark is asked of every entity of the board on every pass: it is kept as a flag.
        if constexpr (std::is_same_v<T, components::RackResolutionComponent>) {
            return resolved_;
        } else {
            return Find(registry::TypeIdOf<T>(), TypeHashOf<T>()) != nullptr;
        }
    }
    // Whether a component of the object's exact class is present; false for null.
    bool HasComponent(const ComponentPtr& component) const;

    // Removes the component stored under exactly T; false when there was none.
    template <class T>
    bool RemoveComponent() {
        return Remove(registry::TypeIdOf<T>(), TypeHashOf<T>());
    }

    // Whether any component is an instance of T (an interface or base class).
    template <class T>
    bool HasComponentGroup() const {
        for (const Slot& slot : components_) {
            if (dynamic_cast<const T*>(slot.component.get()) != nullptr) return true;
        }
        return false;
    }
    // The first component, in iteration order, that is an instance of T, or null.
    template <class T>
    std::shared_ptr<T> GetComponentByGroup() const {
        for (Slot& slot : components_) {
            if (dynamic_cast<const T*>(slot.component.get()) != nullptr) {
                return std::dynamic_pointer_cast<T>(Owned(slot));
            }
        }
        return nullptr;
    }

    // The first component that is a kind tag, or null.
    std::shared_ptr<components::ITagComponent> GetTagComponent() const {
        return GetComponentByGroup<components::ITagComponent>();
    }

    ComponentView GetAllcomponents() const {
        OwnAll();
        return ComponentView(*this);
    }

    // A new entity holding a copy of every component, in iteration order (in blocks of the thread's recycling store).
    std::shared_ptr<HexCellEntity> Clone() const;
    // The same copy, except that each component is copied only when the copy first hands it out. Until
    // then the copy reads this entity's objects, so this entity's components must not change while
    // the copy lives (a frozen snapshot's entities, for example).
    std::shared_ptr<HexCellEntity> CloneOnWrite() const;

    // The component stored under exactly PositionComponent (one is added when there is none) is given
    // offset and cube. A borrowed one that names them already stays borrowed.
    void PlaceAt(engine::Vector2Int offset, engine::Vector3Int cube);

    // The cached position component (the last PositionComponent or subclass added), or null.
    const std::shared_ptr<components::PositionComponent>& Position() const;
    engine::Vector2Int OffsetPosition() const { return position_ ? position_->Offset : engine::Vector2Int{}; }
    engine::Vector3Int CubePosition() const { return position_ ? position_->Cube : engine::Vector3Int{}; }

    // Changes whenever a component is added or removed (not when a component's fields change).
    std::uint64_t Revision() const { return revision_; }

    // The CountedBit of each counted component class the entity holds.
    std::uint8_t CountedComponents() const { return counted_; }

private:
    template <class T>
    static std::shared_ptr<T> ComponentCast(const ComponentPtr& component) {
        if constexpr (std::is_base_of_v<components::IComponent, T>) {
            return std::static_pointer_cast<T>(component);
        } else {
            return std::dynamic_pointer_cast<T>(component);
        }
    }
    // The hash of T's type identity, computed once.
    template <class T>
    static std::size_t TypeHashOf() {
        static const std::size_t hash = registry::TypeIdOf<T>().hash_code();
        return hash;
    }
    Slot* Find(registry::TypeId type, std::size_t typeHash) const {
        for (Slot& slot : components_) {
            if (slot.typeHash == typeHash && slot.type == type) {
                return &slot;
            }
        }
        return nullptr;
    }
    // The slot's component, made this entity's own first when it is still borrowed.
    const ComponentPtr& Owned(Slot& slot) const {
        if (slot.borrowed) TakeOwnership(slot);
        return slot.component;
    }
    void TakeOwnership(Slot& slot) const;
    void OwnAll() const;
    bool Remove(registry::TypeId type, std::size_t typeHash);
    // Appends the slot unless a component of that exact class is present; false then.
    bool AddSlot(registry::TypeId type, std::size_t typeHash, ComponentPtr component);

    // Whether a RackResolutionComponent is among the components.
    static bool IsResolutionMark(registry::TypeId type, std::size_t typeHash) {
        return typeHash == TypeHashOf<components::RackResolutionComponent>() &&
               type == registry::TypeIdOf<components::RackResolutionComponent>();
    }

    // Mutable: a borrowed component is replaced by this entity's own copy when a const reader takes it.
    mutable std::vector<Slot, PoolAllocator<Slot>> components_;
    mutable std::shared_ptr<components::PositionComponent> position_;
    std::uint64_t revision_ = 0;
    bool resolved_ = false;
    std::uint8_t counted_ = 0;
};

using HexCellEntityPtr = std::shared_ptr<HexCellEntity>;

}  // namespace kq::lib::rack
