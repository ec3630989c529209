#pragma once
// Makes a new board rule of a given class through the container of the resolution context, so the
// rule receives its constructor arguments (the grid queries, the signal bus, configuration ...).
#include <memory>

#include "board/resolution/IResolutionSystem.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class ResolutionSystemFactory {
public:
    using Inject = di::Deps<di::Container&>;
    explicit ResolutionSystemFactory(di::Container& container) : container_(container) {}

    // A new rule of exactly `type`. A class without a registered creator is a programming error
    // (the configuration is checked against the registry before anything is made).
    std::unique_ptr<IResolutionSystem> Create(registry::TypeId type);

    template <class T>
    std::unique_ptr<T> Create() {
        auto system = Create(registry::TypeIdOf<T>());
        return std::unique_ptr<T>(dynamic_cast<T*>(system.release()));
    }

private:
    di::Container& container_;
};

}  // namespace kq::lib::rack::systems
