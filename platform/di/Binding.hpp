#pragma once
// The type-erased record of one binding, and what the container needs to create, cast and own
// the objects it serves. Built through BindingBuilder (Container.hpp).
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/di/TypeId.hpp"

namespace di {

class Container;

namespace detail {

// An object the container made, with the deleter of its concrete class (none when not owned).
class Owned {
public:
    Owned() = default;
    Owned(void* ptr, void (*deleter)(void*)) : ptr_(ptr), deleter_(deleter) {}
    Owned(Owned&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), deleter_(other.deleter_) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
            deleter_ = other.deleter_;
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    void* Get() const { return ptr_; }
    bool Owning() const { return deleter_ != nullptr; }
    void* Release() { return std::exchange(ptr_, nullptr); }
    void Reset() {
        if (ptr_ != nullptr && deleter_ != nullptr) deleter_(ptr_);
        ptr_ = nullptr;
    }

private:
    void* ptr_ = nullptr;
    void (*deleter_)(void*) = nullptr;
};

template <class C>
Owned MakeOwned(std::unique_ptr<C> object) {
    return Owned(object.release(), [](void* p) { delete static_cast<C*>(p); });
}

using Caster = void* (*)(void*);
using Creator = std::function<Owned(Container&)>;

template <class From, class To>
void* CastTo(void* p) {
    return static_cast<To*>(static_cast<From*>(p));
}

struct ContractRef {
    TypeId type = nullptr;
    std::string_view name;
    Caster cast = nullptr;  // concrete -> contract
};

// A decorator of one contract: created wrapping the previous provider of that contract.
struct Decorator {
    TypeId contract = nullptr;
    std::string_view name;
    Creator create;         // made with the inner object given as the decorator's dependency
    Caster cast = nullptr;  // decorator -> contract
    void* instance = nullptr;
};

struct Binding {
    enum class Scope { Single, Transient };

    std::size_t order = 0;
    TypeId concrete = nullptr;
    std::string_view concreteName;
    std::vector<ContractRef> contracts;
    Scope scope = Scope::Single;
    bool eager = false;
    bool exposesInterfaces = false;
    bool copyIntoChildren = false;
    Creator create;  // empty when no implementation was given
    Caster asInitializable = nullptr;
    Caster asTickable = nullptr;
    Caster asDisposable = nullptr;
    std::vector<Decorator> decorators;

    // State of the single in its container.
    void* instance = nullptr;
    bool creating = false;

    bool HasLifecycle() const { return asInitializable || asTickable || asDisposable; }
    const ContractRef* Contract(TypeId type) const {
        for (const auto& c : contracts) {
            if (c.type == type) return &c;
        }
        return nullptr;
    }
};

}  // namespace detail
}  // namespace di
