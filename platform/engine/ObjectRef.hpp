#pragma once
// A non-owning reference to a scene object, a component or a transform: it reads as null once
// the target has been destroyed, so code that keeps it across frames never follows a freed one.
#include "platform/engine/LifetimeToken.hpp"

namespace engine {

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    // T must offer Token(): the lifetime token of the object that owns it.
    explicit ObjectRef(T* target) : target_(target) {
        if (target != nullptr) token_ = target->Token();
    }
    explicit ObjectRef(T& target) : ObjectRef(&target) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return target_ != nullptr && token_.Alive() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ObjectRef(); }

    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }

private:
    T* target_ = nullptr;
    LifetimeToken token_;
};

}  // namespace engine
