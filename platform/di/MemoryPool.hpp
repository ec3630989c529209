#pragma once
// Pools of reusable objects.
//
// PoolBase is the container's pool kind: it is filled to its initial size by Prefill, hands out a
// free item on Spawn (making new ones by its expand method when none is free) and takes it back on
// Despawn, keeping at most MaxSize returned items. Subclasses say how an item is made and destroyed
// and may hook creation, every spawn (with the spawn arguments) and every return.
//
// MemoryPool<T> owns the items it makes; items that have OnSpawned() or OnDespawned() are told.
// Spawning and returning allocate nothing once the pool has made its items.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPoolSettings.hpp"

namespace di {

template <class T, class... SpawnArgs>
class PoolBase {
public:
    explicit PoolBase(MemoryPoolSettings settings) : settings_(settings) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    const MemoryPoolSettings& Settings() const { return settings_; }

    // Makes items until the pool holds its initial size.
    void Prefill() {
        const int target = std::max(settings_.InitialSize, 0);
        if (static_cast<int>(NumTotal()) < target) ExpandBy(static_cast<std::size_t>(target) - NumTotal());
    }

    // A free item (growing the pool by its expand method when none is free), reinitialised with
    // the arguments and told it is spawned; null when the pool may not grow or cannot make an item.
    T* TrySpawn(SpawnArgs... args) {
        T* item = TakeFree();
        if (item == nullptr) {
            if (settings_.ExpandMethod == PoolExpandMethods::Disabled) {
                refusal_ = "MemoryPool: the pool of fixed size " + std::to_string(NumTotal()) + " has no free item";
                return nullptr;
            }
            const std::size_t growth =
                settings_.ExpandMethod == PoolExpandMethods::Doubling ? std::max<std::size_t>(NumTotal(), 1) : 1;
            ExpandBy(growth);
            item = TakeFree();
            if (item == nullptr) {
                refusal_ = "MemoryPool: the pool could not make an item";
                return nullptr;
            }
        }
        Slot& slot = slots_[index_.at(item)];
        slot.active = true;
        ++numActive_;
        Reinitialize(args..., *item);
        OnSpawned(*item);
        return item;
    }

    // As TrySpawn; a refusal is an error (InjectionError).
    T& Spawn(SpawnArgs... args) {
        T* item = TrySpawn(args...);
        if (item == nullptr) throw InjectionError(refusal_);
        return *item;
    }

    // Returns a spawned item; one this pool did not spawn (or already returned) is an error. The
    // item is told, then kept for reuse, or destroyed when the pool already keeps MaxSize items.
    void Despawn(T& item) {
        const auto it = index_.find(&item);
        if (it == index_.end() || !slots_[it->second].active) {
            throw InjectionError("MemoryPool: despawn of an item that is not active in this pool");
        }
        const uint32_t at = it->second;
        slots_[at].active = false;
        --numActive_;
        OnDespawned(item);
        if (static_cast<int64_t>(free_.size()) >= static_cast<int64_t>(settings_.MaxSize)) {
            Forget(at);
            DestroyItem(item);
            return;
        }
        free_.push_back(at);
    }

    // True when the item was spawned by this pool and not returned.
    bool IsActive(const T& item) const {
        const auto it = index_.find(const_cast<T*>(&item));
        return it != index_.end() && slots_[it->second].active;
    }

    // Destroys every item, spawned or not.
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].item == nullptr) continue;
            T* item = slots_[i].item;
            Forget(i);
            DestroyItem(*item);
        }
        free_.clear();
        numActive_ = 0;
    }

    std::size_t NumTotal() const { return index_.size(); }
    std::size_t NumActive() const { return numActive_; }
    std::size_t NumInactive() const { return free_.size(); }

protected:
    // A new item, or null when none can be made (the subclass logs why).
    virtual T* CreateItem() = 0;
    // Frees an item the pool no longer keeps.
    virtual void DestroyItem(T& item) = 0;
    // False for an item that was destroyed elsewhere (a scene object freed with its scene); such an
    // item is dropped instead of handed out. Called with the pointer only, never dereferenced first.
    virtual bool IsUsable(const T* item) const { return item != nullptr; }
    // Hooks: after an item is made, on every spawn before OnSpawned, on every return.
    virtual void OnCreated(T& item) { (void)item; }
    virtual void Reinitialize(SpawnArgs... args, T& item) {
        ((void)args, ...);
        (void)item;
    }
    virtual void OnSpawned(T& item) { (void)item; }
    virtual void OnDespawned(T& item) { (void)item; }

    // Makes `count` more free items.
    void ExpandBy(std::size_t count) {
        slots_.reserve(slots_.size() + count);
        free_.reserve(slots_.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            T* item = CreateItem();
            if (item == nullptr) return;
            uint32_t at = 0;
            if (!holes_.empty()) {
                at = holes_.back();
                holes_.pop_back();
                slots_[at] = Slot{item, false};
            } else {
                at = static_cast<uint32_t>(slots_.size());
                slots_.push_back(Slot{item, false});
            }
            index_.emplace(item, at);
            OnCreated(*item);
            free_.push_back(at);
        }
    }

private:
    struct Slot {
        T* item = nullptr;
        bool active = false;
    };

    T* TakeFree() {
        while (!free_.empty()) {
            const uint32_t at = free_.back();
            free_.pop_back();
            T* item = slots_[at].item;
            if (IsUsable(item)) return item;
            Forget(at);  // destroyed elsewhere: not ours to free any more
        }
        return nullptr;
    }

    void Forget(uint32_t at) {
        index_.erase(slots_[at].item);
        slots_[at] = Slot{};
        holes_.push_back(at);
    }

    MemoryPoolSettings settings_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;   // slots of free items; the last returned is handed out first
    std::vector<uint32_t> holes_;  // slots of items no longer kept, reused for new ones
    std::unordered_map<T*, uint32_t> index_;
    std::size_t numActive_ = 0;
    std::string refusal_;
};

template <class T, class... SpawnArgs>
class MemoryPool : public PoolBase<T, SpawnArgs...> {
public:
    using ItemFactory = std::function<std::unique_ptr<T>()>;

    // Filled at once with initialSize items; grows one at a time and keeps every returned item.
    MemoryPool(ItemFactory factory, std::size_t initialSize)
        : MemoryPool(std::move(factory), MemoryPoolSettings{static_cast<int>(initialSize)}) {
        this->Prefill();
    }
    // Not filled: call Prefill once the pool is built (MakePool does both), so that a subclass's
    // creation hook sees every item.
    MemoryPool(ItemFactory factory, MemoryPoolSettings settings)
        : PoolBase<T, SpawnArgs...>(settings), factory_(std::move(factory)) {}
    ~MemoryPool() override { this->Clear(); }

protected:
    T* CreateItem() override {
        std::unique_ptr<T> made = factory_();
        if (!made) return nullptr;
        T* item = made.get();
        owned_.emplace(item, std::move(made));
        return item;
    }
    void DestroyItem(T& item) override { owned_.erase(&item); }
    void OnSpawned(T& item) override {
        if constexpr (requires { item.OnSpawned(); }) item.OnSpawned();
    }
    void OnDespawned(T& item) override {
        if constexpr (requires { item.OnDespawned(); }) item.OnDespawned();
    }

private:
    ItemFactory factory_;
    std::unordered_map<T*, std::unique_ptr<T>> owned_;
};

// Builds a pool and fills it to its initial size.
template <class Pool, class... Args>
std::unique_ptr<Pool> MakePool(Args&&... args) {
    auto pool = std::make_unique<Pool>(std::forward<Args>(args)...);
    pool->Prefill();
    return pool;
}

// Binds Pool (a MemoryPool<T>) as a single of `container`: items come from `itemFactory`, or are
// created with injection from the container when none is given.
template <class T, class Pool = MemoryPool<T>>
BindingBuilder<Pool, Pool> BindMemoryPool(Container& container, std::size_t initialSize,
                                          std::function<std::unique_ptr<T>(Container&)> itemFactory = {}) {
    auto builder = container.Bind<Pool>();
    builder.FromMethod([initialSize, itemFactory = std::move(itemFactory)](Container& c) {
        auto make = [&c, itemFactory]() -> std::unique_ptr<T> {
            if (itemFactory) return itemFactory(c);
            if constexpr (detail::Injectable<T>) {
                return c.Instantiate<T>();
            } else {
                throw InjectionError("MemoryPool: the item class cannot be created with injection; give a factory");
            }
        };
        return std::make_unique<Pool>(std::move(make), initialSize);
    });
    return builder;
}

// The factory class the game injects for pooled items: Create takes an item from the pool (making
// one more when none is free) and Release gives it back.
template <class T, class Pool = MemoryPool<T>>
class PoolFactory {
public:
    using Inject = Deps<Pool&>;
    explicit PoolFactory(Pool& pool) : pool_(pool) {}
    virtual ~PoolFactory() = default;

    T& Create() { return pool_.Spawn(); }
    void Release(T& item) { pool_.Despawn(item); }
    Pool& ThePool() { return pool_; }

private:
    Pool& pool_;
};

// Binds Factory (a PoolFactory) served by Pool (a MemoryPool of T) that starts with `initialSize`
// items, made by ItemFactory (an IFactory<T> created with injection, kept by the pool). The pool
// is built when the container starts.
template <class Factory, class Pool, class ItemFactory, class T = typename ItemFactory::Result>
void BindPoolFactory(Container& container, std::size_t initialSize) {
    static_assert(std::is_base_of_v<IFactory<T>, ItemFactory>, "ItemFactory makes the pooled items");
    auto pool = container.Bind<Pool>();
    pool.FromMethod([initialSize](Container& c) {
        std::shared_ptr<IFactory<T>> items = c.Instantiate<ItemFactory>();
        return std::make_unique<Pool>([items]() { return items->Create(); }, initialSize);
    });
    pool.NonLazy();
    container.Bind<Factory>().AsSingle();
}

}  // namespace di
