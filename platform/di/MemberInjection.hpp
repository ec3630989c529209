#pragma once
// Injection into objects the container did not create: objects read from data (configuration
// assets) and components built from templates. Such a class states its dependencies beside a
// Construct method, which the container calls once the object exists:
//     class ShopEntryView : public engine::Component {
//     public:
//         using InjectMembers = di::Deps<SignalBus&, IShopService*>;
//         void Construct(SignalBus& bus, IShopService* shop);
//     };
// `X&`, `X*` and `std::unique_ptr<X>` mean what they mean for constructor injection.
//
// An object known only through a base (IConfiguration&, Component&) is injected as its exact
// class, which must have been registered with MemberInjectors::Register<T>() (the configuration
// registration does it for configuration classes). A class that did not register is left as it is.
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/di/Container.hpp"

namespace di {

template <class T>
concept HasMemberInjection = requires { typename T::InjectMembers; };

namespace detail {

template <class D>
decltype(auto) ResolveMember(Container& container) {
    if constexpr (std::is_lvalue_reference_v<D>) {
        return container.Resolve<std::remove_cvref_t<D>>();
    } else if constexpr (std::is_pointer_v<D>) {
        return container.TryResolve<std::remove_cv_t<std::remove_pointer_t<D>>>();
    } else if constexpr (IsUniquePtr<D>::value) {
        return container.ResolveOwned<typename IsUniquePtr<D>::element>();
    } else {
        static_assert(sizeof(D) == 0, "a dependency is X&, X* or std::unique_ptr<X>");
    }
}

template <class T, class... D>
void ConstructWith(Container& container, T& object, Deps<D...>) {
    // Braced initialisation resolves the dependencies left to right, in declaration order.
    std::tuple<D...> dependencies{ResolveMember<D>(container)...};
    std::apply([&object](auto&&... d) { object.Construct(std::forward<decltype(d)>(d)...); }, std::move(dependencies));
}

}  // namespace detail

// Calls object.Construct with its dependencies from the container; nothing for a class without
// InjectMembers.
template <class T>
void InjectMembers(Container& container, T& object) {
    if constexpr (HasMemberInjection<T>) {
        const detail::RequesterScope scope(TypeName<T>());
        detail::ConstructWith(container, object, typename T::InjectMembers{});
    }
}

// The member injectors of the classes that registered, by exact class.
class MemberInjectors {
public:
    using Injector = void (*)(Container&, void*);

    template <class T>
    static void Register() {
        static_assert(HasMemberInjection<T>, "declare `using InjectMembers = di::Deps<...>` and Construct");
        Table()[std::type_index(typeid(T))] = &InjectErased<T>;
    }

    // Injects the object as its exact class; false when that class registered no injector.
    template <class Base>
    static bool Inject(Container& container, Base& object) {
        static_assert(std::is_polymorphic_v<Base>, "the exact class is found through a polymorphic base");
        const auto it = Table().find(std::type_index(typeid(object)));
        if (it == Table().end()) return false;
        it->second(container, dynamic_cast<void*>(&object));  // the address of the whole object
        return true;
    }

private:
    template <class T>
    static void InjectErased(Container& container, void* object) {
        InjectMembers(container, *static_cast<T*>(object));
    }
    static std::unordered_map<std::type_index, Injector>& Table();
};

}  // namespace di
