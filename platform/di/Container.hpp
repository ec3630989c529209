#pragma once
// The dependency-injection container of a context. Bindings are keyed by contract type; a
// container sees its own bindings and those of its parents, never those of its children.
//
// A class states its constructor dependencies once, beside its constructor:
//     class LevelBoot {
//     public:
//         using Inject = di::Deps<ILevelProvider&, di::SignalBus&, std::unique_ptr<IRule>>;
//         LevelBoot(ILevelProvider& provider, di::SignalBus& bus, std::unique_ptr<IRule> rule);
//     };
// `X&` is a single (or instance) served by the container, `std::unique_ptr<X>` a new object the
// requester owns (a transient, or an unbound class created with injection), `X*` an optional
// single (null when unbound). A class without `Inject` is default-constructed. The interfaces a
// class is served by with BindInterfacesTo / BindInterfacesAndSelfTo are listed beside it too:
//     using Interfaces = di::Interfaces<ILevelProvider, di::IInitializable>;
//
// Lifetime: Start() creates the eager singles in binding order, then initialises every
// IInitializable binding in binding order; Tick() ticks ITickables in binding order, then the
// child containers; End() ends the children, disposes IDisposables in binding order and destroys
// the singles in reverse creation order. A missing binding or a cycle is a programming error
// (InjectionError) naming the requester and the contract. Main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/Binding.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/di/TypeName.hpp"

namespace di {

class InjectionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class... D>
struct Deps {};
template <class... I>
struct Interfaces {};

class Container;

template <class C, class... Contracts>
class BindingBuilder;

namespace detail {
template <class C>
concept HasInject = requires { typename C::Inject; };
// C's Inject lists the arguments of its constructor (rather than of a Construct method).
template <class C, class Deps>
struct ConstructorTakes : std::false_type {};
template <class C, class... D>
struct ConstructorTakes<C, Deps<D...>> : std::bool_constant<std::is_constructible_v<C, D...>> {};
template <class C>
concept InjectsConstructor = HasInject<C> && ConstructorTakes<C, typename C::Inject>::value;
// A class the container can create: it declares Inject, or has a default constructor.
template <class C>
concept Injectable = !std::is_abstract_v<C> && (HasInject<C> || std::is_default_constructible_v<C>);
template <class C>
concept HasInterfaces = requires { typename C::Interfaces; };

template <class C>
struct InterfacesOf {
    using type = Interfaces<>;
};
template <HasInterfaces C>
struct InterfacesOf<C> {
    using type = typename C::Interfaces;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {
    using element = T;
};

// Pushes the class being built on the requester stack while its dependencies are resolved.
class RequesterScope {
public:
    explicit RequesterScope(std::string_view name);
    ~RequesterScope();
    RequesterScope(const RequesterScope&) = delete;
    RequesterScope& operator=(const RequesterScope&) = delete;
};
}  // namespace detail

class Container final : public IDisposable {
public:
    Container();
    // A child context: sees every binding of `parent`; its bus is a child of the parent's bus.
    // Bindings of the parent marked CopyIntoDirectSubContainers get their own instance here.
    explicit Container(Container& parent);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Binds contract T (served by T unless To<B>() follows). Class only.
    template <class T>
    BindingBuilder<T, T> Bind();
    // Binds C by every interface in C::Interfaces (not by C itself).
    template <class C>
    auto BindInterfacesTo();
    // Binds C by its own class and every interface in C::Interfaces.
    template <class C>
    auto BindInterfacesAndSelfTo();
    // Requests for `Contract` get D, built with the previous provider of Contract as its
    // `Contract&` dependency; later decorators wrap earlier ones. Contract must be bound here.
    template <class Contract, class D>
    void Decorate();

    // The single (or instance) serving T, created on first request.
    template <class T>
    T& Resolve();
    // As Resolve, or null when nothing serves T.
    template <class T>
    T* TryResolve();
    // A new T owned by the caller: from T's transient binding, or unbound T created with injection.
    template <class T>
    std::unique_ptr<T> ResolveOwned();
    // Creates C with its dependencies from this container, whatever is bound.
    template <class C>
    std::unique_ptr<C> Instantiate();
    // Injects an object the container did not create (a scene component): calls
    // object.Construct with the dependencies listed in C::Inject; nothing when C has no Inject.
    template <class C>
    void InjectInto(C& object);

    // Creates a private child container filled by `install` and started; owned by this one.
    Container& CreateSubContainer(const std::function<void(Container&)>& install);

    void Start();
    void Tick();
    void End();
    void Dispose() override { End(); }
    bool IsStarted() const { return started_; }
    bool IsEnded() const { return ended_; }

    SignalBus& Bus() { return bus_; }
    Container* Parent() const { return parent_; }

    enum class Phase { Initialize, Tick, Dispose };
    // The classes this container runs in a lifecycle phase, in the order it runs them (after Start).
    std::vector<std::string_view> LifecycleOrder(Phase phase) const;

private:
    template <class C, class... Contracts>
    friend class BindingBuilder;

    detail::Binding& AddBinding(bool exposesInterfaces);
    void Index(detail::Binding& binding);
    // The binding serving `type` here or up the chain, and the container that holds it.
    std::pair<detail::Binding*, Container*> Find(TypeId type, std::string_view name);
    void* ResolveErased(TypeId type, std::string_view name, bool optional);
    void* SingleInstance(detail::Binding& binding, std::string_view name);
    void* Decorated(detail::Binding& binding, TypeId type, void* inner);
    detail::Owned CreateTransient(TypeId type, std::string_view name, TypeId wanted, bool wantedHasVirtualDtor);
    void CheckOpen(const char* operation) const;
    [[noreturn]] static void Fail(const std::string& what, std::string_view contract);

    template <class D>
    decltype(auto) ResolveDependency();
    template <class C, class... D>
    std::unique_ptr<C> InstantiateWith(Deps<D...>);
    template <class C, class... D>
    void ConstructWith(C& object, Deps<D...>);

    Container* parent_ = nullptr;
    SignalBus bus_;
    std::vector<std::unique_ptr<detail::Binding>> bindings_;
    // Several bindings may share a contract (the lifecycle interfaces do); resolving such a
    // contract is ambiguous.
    std::unordered_map<TypeId, std::vector<detail::Binding*>> index_;
    std::vector<detail::Owned> created_;  // singles and decorators, in creation order
    std::vector<Container*> children_;    // in creation order
    std::vector<std::unique_ptr<Container>> subContainers_;
    std::vector<IInitializable*> initializables_;
    std::vector<ITickable*> tickables_;
    std::vector<IDisposable*> disposables_;
    std::vector<std::string_view> lifecycleNames_[3];
    bool started_ = false;
    bool ended_ = false;
};

// Shapes one binding; every call returns the builder so calls chain.
template <class C, class... Contracts>
class BindingBuilder {
public:
    BindingBuilder(Container& container, detail::Binding& binding) : container_(container), binding_(binding) {
        Configure();
    }

    // Serves the contracts with B (A -> B).
    template <class B>
    BindingBuilder<B, Contracts...> To() {
        static_assert((std::is_base_of_v<Contracts, B> && ...), "the implementation must derive from each contract");
        return BindingBuilder<B, Contracts...>(container_, binding_);
    }
    // One instance per container (the default).
    BindingBuilder& AsSingle() {
        binding_.scope = detail::Binding::Scope::Single;
        return *this;
    }
    // A new instance on every request, owned by the requester.
    BindingBuilder& AsTransient() {
        binding_.scope = detail::Binding::Scope::Transient;
        return *this;
    }
    // Created when the container starts, even if nobody asks for it.
    BindingBuilder& NonLazy() {
        binding_.eager = true;
        return *this;
    }
    // Serves an existing object; the container does not own it.
    BindingBuilder& FromInstance(C& instance) {
        binding_.create = [object = &instance](Container&) { return detail::Owned(object, nullptr); };
        return *this;
    }
    // Serves what `method` makes; the container owns it.
    BindingBuilder& FromMethod(std::function<std::unique_ptr<C>(Container&)> method) {
        binding_.create = [method = std::move(method)](Container& c) { return detail::MakeOwned(method(c)); };
        return *this;
    }
    // Serves the component of class C on a new instance of a template: `instantiate` makes the
    // instance (owned by its scene, not by the container) once, on the first request, and returns
    // its C.
    BindingBuilder& FromNewTemplateInstance(std::function<C&(Container&)> instantiate) {
        binding_.create = [instantiate = std::move(instantiate)](Container& c) {
            return detail::Owned(&instantiate(c), nullptr);
        };
        return *this;
    }
    // Resolves C from a private child container built once by `install`; only C is visible outside.
    BindingBuilder& FromSubContainerResolve(std::function<void(Container&)> install) {
        binding_.create = [install = std::move(install)](Container& owner) {
            return detail::Owned(&owner.CreateSubContainer(install).template Resolve<C>(), nullptr);
        };
        return *this;
    }
    // As above with an installer class (created with injection) whose InstallBindings fills it.
    template <class Installer>
    BindingBuilder& FromSubContainerResolveByInstaller() {
        return FromSubContainerResolve([](Container& sub) { sub.Instantiate<Installer>()->InstallBindings(sub); });
    }
    // Every container created directly under this one gets its own single, built with its bindings.
    BindingBuilder& CopyIntoDirectSubContainers() {
        binding_.copyIntoChildren = true;
        return *this;
    }

private:
    void Configure() {
        binding_.concrete = TypeIdOf<C>();
        binding_.concreteName = TypeName<C>();
        binding_.contracts = {detail::ContractRef{TypeIdOf<Contracts>(), TypeName<Contracts>(),
                                                  &detail::CastTo<C, Contracts>}...};
        if constexpr (detail::Injectable<C>) {
            binding_.create = [](Container& c) { return detail::MakeOwned(c.Instantiate<C>()); };
        } else {
            binding_.create = nullptr;  // served only through To, FromInstance, FromMethod or a sub-container
        }
        const bool lifecycle = binding_.exposesInterfaces ||
                               ((std::is_same_v<Contracts, IInitializable> || std::is_same_v<Contracts, ITickable> ||
                                 std::is_same_v<Contracts, IDisposable>) ||
                                ...);
        binding_.asInitializable = nullptr;
        binding_.asTickable = nullptr;
        binding_.asDisposable = nullptr;
        if (lifecycle) {
            if constexpr (std::is_base_of_v<IInitializable, C>) binding_.asInitializable = &detail::CastTo<C, IInitializable>;
            if constexpr (std::is_base_of_v<ITickable, C>) binding_.asTickable = &detail::CastTo<C, ITickable>;
            if constexpr (std::is_base_of_v<IDisposable, C>) binding_.asDisposable = &detail::CastTo<C, IDisposable>;
        }
        container_.Index(binding_);
    }

    Container& container_;
    detail::Binding& binding_;
};

template <class T>
BindingBuilder<T, T> Container::Bind() {
    return BindingBuilder<T, T>(*this, AddBinding(false));
}

template <class C>
auto Container::BindInterfacesTo() {
    return [this]<class... I>(Interfaces<I...>) {
        static_assert(sizeof...(I) > 0, "BindInterfacesTo needs C::Interfaces");
        return BindingBuilder<C, I...>(*this, AddBinding(true));
    }(typename detail::InterfacesOf<C>::type{});
}

template <class C>
auto Container::BindInterfacesAndSelfTo() {
    return [this]<class... I>(Interfaces<I...>) {
        return BindingBuilder<C, C, I...>(*this, AddBinding(true));
    }(typename detail::InterfacesOf<C>::type{});
}

template <class Contract, class D>
void Container::Decorate() {
    static_assert(std::is_base_of_v<Contract, D>, "a decorator must implement the contract it decorates");
    CheckOpen("decorate in");
    const auto it = index_.find(TypeIdOf<Contract>());
    if (it == index_.end()) Fail("cannot decorate an unbound contract in this container", TypeName<Contract>());
    if (it->second.size() != 1) Fail("cannot decorate a contract served by several bindings", TypeName<Contract>());
    detail::Decorator decorator;
    decorator.contract = TypeIdOf<Contract>();
    decorator.name = TypeName<D>();
    decorator.create = [](Container& c) { return detail::MakeOwned(c.Instantiate<D>()); };
    decorator.cast = &detail::CastTo<D, Contract>;
    it->second.front()->decorators.push_back(std::move(decorator));
}

template <class T>
T& Container::Resolve() {
    if constexpr (std::is_same_v<T, Container>) {
        return *this;
    } else if constexpr (std::is_same_v<T, SignalBus>) {
        return bus_;
    } else {
        return *static_cast<T*>(ResolveErased(TypeIdOf<T>(), TypeName<T>(), false));
    }
}

template <class T>
T* Container::TryResolve() {
    if constexpr (std::is_same_v<T, Container> || std::is_same_v<T, SignalBus>) {
        return &Resolve<T>();
    } else {
        return static_cast<T*>(ResolveErased(TypeIdOf<T>(), TypeName<T>(), true));
    }
}

template <class T>
std::unique_ptr<T> Container::ResolveOwned() {
    auto owned = CreateTransient(TypeIdOf<T>(), TypeName<T>(), TypeIdOf<T>(), std::has_virtual_destructor_v<T>);
    if (owned.Get() != nullptr) return std::unique_ptr<T>(static_cast<T*>(owned.Release()));
    if constexpr (std::is_abstract_v<T>) {
        Fail("no transient binding serves the interface", TypeName<T>());
    } else {
        return Instantiate<T>();
    }
}

template <class C>
std::unique_ptr<C> Container::Instantiate() {
    CheckOpen("instantiate in");
    const detail::RequesterScope scope(TypeName<C>());
    if constexpr (detail::InjectsConstructor<C>) {
        return InstantiateWith<C>(typename C::Inject{});
    } else if constexpr (detail::HasInject<C>) {
        // A component-style class: default-constructed, then handed its dependencies.
        auto object = std::make_unique<C>();
        ConstructWith(*object, typename C::Inject{});
        return object;
    } else {
        static_assert(std::is_default_constructible_v<C>, "declare `using Inject = di::Deps<...>` beside the constructor");
        return std::make_unique<C>();
    }
}

template <class C, class... D>
std::unique_ptr<C> Container::InstantiateWith(Deps<D...>) {
    // Braced initialisation resolves the dependencies left to right, in declaration order.
    std::tuple<D...> dependencies{ResolveDependency<D>()...};
    return std::apply([](auto&&... d) { return std::make_unique<C>(std::forward<decltype(d)>(d)...); },
                      std::move(dependencies));
}

template <class C>
void Container::InjectInto(C& object) {
    CheckOpen("inject in");
    const detail::RequesterScope scope(TypeName<C>());
    if constexpr (detail::HasInject<C>) ConstructWith(object, typename C::Inject{});
}

template <class C, class... D>
void Container::ConstructWith(C& object, Deps<D...>) {
    std::tuple<D...> dependencies{ResolveDependency<D>()...};
    std::apply([&object](auto&&... d) { object.Construct(std::forward<decltype(d)>(d)...); }, std::move(dependencies));
}

template <class D>
decltype(auto) Container::ResolveDependency() {
    if constexpr (std::is_lvalue_reference_v<D>) {
        return Resolve<std::remove_cvref_t<D>>();
    } else if constexpr (std::is_pointer_v<D>) {
        return TryResolve<std::remove_cv_t<std::remove_pointer_t<D>>>();
    } else if constexpr (detail::IsUniquePtr<D>::value) {
        return ResolveOwned<typename detail::IsUniquePtr<D>::element>();
    } else {
        static_assert(sizeof(D) == 0, "a dependency is X&, X* or std::unique_ptr<X>");
    }
}

}  // namespace di
