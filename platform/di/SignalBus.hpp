#pragma once
// The typed signal bus of a context. Signal classes are declared on a bus; handlers subscribe
// to a class and run synchronously, in subscription order, whenever an instance is fired.
// A bus may be the child of another: classes declared up the chain are reached through it, and
// everything subscribed through a child (and everything declared on it) ends with the child.
// Main thread only.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/Lifecycle.hpp"
#include "platform/di/TypeId.hpp"
#include "platform/di/TypeName.hpp"

namespace di {

// A programming error in the use of a bus: undeclared class, absent handler, use after End.
class SignalBusError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One id per signal class.
using SignalTypeId = TypeId;

namespace detail {
struct MethodProbe {
    void Method();
};
}  // namespace detail

template <class T>
constexpr SignalTypeId SignalTypeIdOf() {
    return TypeIdOf<T>();
}

// What makes two subscriptions the same handler: (object, member function), a free function's
// address, or a key the caller chose for any other callable.
struct HandlerId {
    enum class Kind : std::uint8_t { Member, Free, Keyed };
    static constexpr std::size_t kMethodBytes = sizeof(&detail::MethodProbe::Method);

    Kind kind = Kind::Keyed;
    const void* target = nullptr;
    std::array<unsigned char, kMethodBytes> method{};

    bool operator==(const HandlerId&) const = default;
};

namespace detail {
// Keeps a caller's callable alive at a fixed address while it is subscribed.
class CallableBase {
public:
    virtual ~CallableBase() = default;
    virtual void Invoke(const void* signal) = 0;
};

template <class T, class F>
class Callable final : public CallableBase {
public:
    explicit Callable(F f) : f_(std::move(f)) {}
    void Invoke(const void* signal) override {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            f_(*static_cast<const T*>(signal));
        } else {
            f_();
        }
    }

private:
    F f_;
};
}  // namespace detail

// The trivially copyable part of a subscription: enough to call it and to recognise it.
struct HandlerCall {
    HandlerId id;
    void (*invoke)(const HandlerCall& call, const void* signal) = nullptr;
    detail::CallableBase* callable = nullptr;
};

// Sees every signal fired on the bus it is set on and on that bus's children, before the
// handlers run: the signal's class (id and name) and the signal itself, type-erased. It must
// not fire, subscribe or end buses from inside OnSignal.
class ISignalObserver {
public:
    virtual ~ISignalObserver() = default;
    virtual void OnSignal(SignalTypeId type, std::string_view name, const void* signal) = 0;
};

template <class F, class T>
concept SignalHandlerFor = std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&>;

class SignalBus final : public IDisposable {
public:
    // A root bus.
    SignalBus();
    // A child bus: classes declared on `parent` (and above) are reached through it.
    // The parent must outlive the child or end it first (ending a bus ends its children).
    explicit SignalBus(SignalBus& parent);
    ~SignalBus() override;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // Declares signal class T on this bus; declaring it twice on the same bus is an error.
    template <class T>
    void DeclareSignal() {
        Declare(SignalTypeIdOf<T>(), TypeName<T>());
    }

    // True when T is declared on this bus or on one of its ancestors.
    template <class T>
    bool IsDeclared() const {
        return Find(SignalTypeIdOf<T>()) != nullptr;
    }

    // Subscribes object->method (taking `const T&` or nothing).
    template <class T, class C, class M>
        requires std::is_member_function_pointer_v<M>
    void Subscribe(C* object, M method) {
        Add(SignalTypeIdOf<T>(), TypeName<T>(), MemberCall<T, C, M>(object, method), nullptr);
    }

    // Subscribes a free function (taking `const T&` or nothing).
    template <class T>
    void Subscribe(void (*function)(const T&)) {
        Add(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function), nullptr);
    }
    template <class T>
    void Subscribe(void (*function)()) {
        Add(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function), nullptr);
    }

    // Subscribes any other callable, identified by `key` for Unsubscribe/TryUnsubscribe.
    template <class T, class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>> && SignalHandlerFor<std::decay_t<F>, T>)
    void Subscribe(const void* key, F&& callable) {
        auto holder = std::make_unique<detail::Callable<T, std::decay_t<F>>>(std::forward<F>(callable));
        HandlerCall call;
        call.id.kind = HandlerId::Kind::Keyed;
        call.id.target = key;
        call.invoke = [](const HandlerCall& c, const void* signal) { c.callable->Invoke(signal); };
        call.callable = holder.get();
        Add(SignalTypeIdOf<T>(), TypeName<T>(), call, std::move(holder));
    }

    // Removes a subscribed handler; a handler that is not subscribed is an error.
    template <class T, class C, class M>
        requires std::is_member_function_pointer_v<M>
    void Unsubscribe(C* object, M method) {
        Remove(SignalTypeIdOf<T>(), TypeName<T>(), MemberCall<T, C, M>(object, method).id, true);
    }
    template <class T>
    void Unsubscribe(void (*function)(const T&)) {
        Remove(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function).id, true);
    }
    template <class T>
    void Unsubscribe(void (*function)()) {
        Remove(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function).id, true);
    }
    template <class T>
    void Unsubscribe(const void* key) {
        Remove(SignalTypeIdOf<T>(), TypeName<T>(), KeyedId(key), true);
    }

    // Removes the handler if it is subscribed; returns whether it was.
    template <class T, class C, class M>
        requires std::is_member_function_pointer_v<M>
    bool TryUnsubscribe(C* object, M method) {
        return Remove(SignalTypeIdOf<T>(), TypeName<T>(), MemberCall<T, C, M>(object, method).id, false);
    }
    template <class T>
    bool TryUnsubscribe(void (*function)(const T&)) {
        return Remove(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function).id, false);
    }
    template <class T>
    bool TryUnsubscribe(void (*function)()) {
        return Remove(SignalTypeIdOf<T>(), TypeName<T>(), FreeCall<T>(function).id, false);
    }
    template <class T>
    bool TryUnsubscribe(const void* key) {
        return Remove(SignalTypeIdOf<T>(), TypeName<T>(), KeyedId(key), false);
    }

    // Runs every handler subscribed to T at this moment, in subscription order, before returning.
    template <class T>
    void Fire(const T& signal) {
        FireErased(SignalTypeIdOf<T>(), TypeName<T>(), &signal);
    }
    // Builds a T from the arguments and fires it.
    template <class T, class... Args>
    void Fire(Args&&... args) {
        const T signal(std::forward<Args>(args)...);
        FireErased(SignalTypeIdOf<T>(), TypeName<T>(), &signal);
    }

    // Handlers currently subscribed to T (through any bus of the chain).
    template <class T>
    std::size_t SubscriberCount() const {
        return CountOf(SignalTypeIdOf<T>(), TypeName<T>());
    }

    // Ends the bus: its children end, every subscription made through it is removed, the
    // classes declared on it end. Idempotent; any later use is an error.
    void End();
    void Dispose() override { End(); }
    bool IsEnded() const { return ended_; }
    SignalBus* Parent() const { return parent_; }

    // Sets (or, with nullptr, clears) the one observer of this bus; not owned, it must outlive
    // its setting. With no observer on the chain a fire only checks the parent pointers.
    void SetObserver(ISignalObserver* observer) { observer_ = observer; }
    ISignalObserver* Observer() const { return observer_; }

    struct Declaration;

private:
    template <class T, class C, class M>
    static HandlerCall MemberCall(C* object, M method) {
        static_assert(sizeof(M) <= HandlerId::kMethodBytes, "member function pointer too large");
        static_assert(std::is_invocable_v<M, C*, const T&> || std::is_invocable_v<M, C*>,
                      "a handler takes the signal by const reference or nothing");
        HandlerCall call;
        call.id.kind = HandlerId::Kind::Member;
        call.id.target = static_cast<const void*>(object);
        std::memcpy(call.id.method.data(), &method, sizeof(M));
        call.invoke = [](const HandlerCall& c, const void* signal) {
            M m;
            std::memcpy(&m, c.id.method.data(), sizeof(M));
            C* self = static_cast<C*>(const_cast<void*>(c.id.target));
            if constexpr (std::is_invocable_v<M, C*, const T&>) {
                std::invoke(m, self, *static_cast<const T*>(signal));
            } else {
                std::invoke(m, self);
            }
        };
        return call;
    }

    template <class T, class Fn>
    static HandlerCall FreeCall(Fn* function) {
        HandlerCall call;
        call.id.kind = HandlerId::Kind::Free;
        static_assert(sizeof(Fn*) <= HandlerId::kMethodBytes);
        std::memcpy(call.id.method.data(), &function, sizeof(Fn*));
        call.invoke = [](const HandlerCall& c, const void* signal) {
            Fn* f;
            std::memcpy(&f, c.id.method.data(), sizeof(Fn*));
            if constexpr (std::is_invocable_v<Fn*, const T&>) {
                f(*static_cast<const T*>(signal));
            } else {
                f();
            }
        };
        return call;
    }

    static HandlerId KeyedId(const void* key) {
        HandlerId id;
        id.kind = HandlerId::Kind::Keyed;
        id.target = key;
        return id;
    }

    void Declare(SignalTypeId type, std::string_view name);
    Declaration* Find(SignalTypeId type) const;
    Declaration& Require(SignalTypeId type, std::string_view name, const char* operation) const;
    void Add(SignalTypeId type, std::string_view name, const HandlerCall& call,
             std::unique_ptr<detail::CallableBase> holder);
    bool Remove(SignalTypeId type, std::string_view name, const HandlerId& id, bool mustExist);
    void FireErased(SignalTypeId type, std::string_view name, const void* signal);
    std::size_t CountOf(SignalTypeId type, std::string_view name) const;
    void CheckAlive(const char* operation) const;

    SignalBus* parent_ = nullptr;
    std::vector<SignalBus*> children_;
    std::unordered_map<SignalTypeId, std::unique_ptr<Declaration>> declarations_;
    // Declarations of ancestors that hold subscriptions made through this bus.
    std::vector<Declaration*> foreignSubscriptions_;
    bool ended_ = false;
    ISignalObserver* observer_ = nullptr;
};

}  // namespace di
