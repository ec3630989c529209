#pragma once
// The type-keyed factory: given a class chosen at run time (read from configuration), it creates
// that class through its container, with constructor injection, and returns it as T. Only classes
// registered with RegisterInjectable can be made; one that is not a T is a programming error
// (InvalidCastException), as is one without a creator (InvalidOperationException).
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/InvalidCastException.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"

namespace kq::lib::utils {

template <class T>
class SimpleCustomFactory : public di::IFactory<T, registry::TypeId> {
    static_assert(std::has_virtual_destructor_v<T>, "the result contract is owned through T");

public:
    using Inject = di::Deps<di::Container&>;
    // Creates through `container`; the class registry is the one the container binds, or the shared one.
    explicit SimpleCustomFactory(di::Container& container)
        : container_(container), registry_(registry::BoundRegistry(container)) {}

    std::unique_ptr<T> Create(registry::TypeId type) override {
        const registry::ClassRegistry::Entry* entry = registry_.Find(type);
        if (entry == nullptr || !entry->CreateInjected) {
            throw InvalidOperationException(std::string("SimpleCustomFactory: class ") +
                                            (entry ? entry->FullName : std::string(type.name())) +
                                            " cannot be created through the container");
        }
        const registry::ClassRegistry::Contract* contract = entry->ContractOf(registry::TypeIdOf<T>());
        if (contract == nullptr) {
            throw InvalidCastException("SimpleCustomFactory: class " + entry->FullName + " is not a " +
                                       std::string(di::TypeName<T>()));
        }
        return std::unique_ptr<T>(static_cast<T*>(contract->Cast(entry->CreateInjected(container_))));
    }

private:
    di::Container& container_;
    const registry::ClassRegistry& registry_;
};

}  // namespace kq::lib::utils
