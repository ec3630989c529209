#pragma once
// A pool of reusable objects: it starts with an initial number of items, grows by one when a
// spawn finds none free, and gets an item back on Despawn. Items that have OnSpawned() or
// OnDespawned() are told. The pool owns every item it made.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"

namespace di {

template <class T>
class MemoryPool {
public:
    using ItemFactory = std::function<std::unique_ptr<T>()>;

    MemoryPool(ItemFactory factory, std::size_t initialSize) : factory_(std::move(factory)) {
        for (std::size_t i = 0; i < initialSize; ++i) free_.push_back(Make());
    }
    virtual ~MemoryPool() = default;
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    T& Spawn() {
        T* item = nullptr;
        if (free_.empty()) {
            item = Make();
        } else {
            item = free_.back();
            free_.pop_back();
        }
        active_.push_back(item);
        if constexpr (requires { item->OnSpawned(); }) item->OnSpawned();
        return *item;
    }

    // Returns a spawned item; one this pool did not spawn (or already returned) is an error.
    void Despawn(T& item) {
        const auto it = std::find(active_.begin(), active_.end(), &item);
        if (it == active_.end()) throw InjectionError("MemoryPool: despawn of an item that is not active in this pool");
        active_.erase(it);
        if constexpr (requires { item.OnDespawned(); }) item.OnDespawned();
        free_.push_back(&item);
    }

    std::size_t NumTotal() const { return items_.size(); }
    std::size_t NumActive() const { return active_.size(); }
    std::size_t NumInactive() const { return free_.size(); }

private:
    T* Make() {
        items_.push_back(factory_());
        return items_.back().get();
    }

    ItemFactory factory_;
    std::vector<std::unique_ptr<T>> items_;
    std::vector<T*> free_;
    std::vector<T*> active_;
};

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
