#pragma once
// Makes a new board rule of a given class through the container of the resolution context, so the
// rule receives its constructor arguments (the grid queries, the signal bus, configuration ...).
// The classes come from the registry the container binds (or the shared one).
#include <memory>

#include "board/resolution/IResolutionSystem.hpp"
#include "foundation/engine/SimpleCustomFactory.hpp"

namespace kq::lib::rack::systems {

class ResolutionSystemFactory {
public:
    using Inject = di::Deps<di::Container&>;
    explicit ResolutionSystemFactory(di::Container& container) : factory_(container) {}

    // A new rule of exactly `type`. A class the registry cannot create as a rule is a programming
    // error (the configuration is checked against the registry before anything is made).
    std::unique_ptr<IResolutionSystem> Create(registry::TypeId type) { return factory_.Create(type); }

private:
    utils::SimpleCustomFactory<IResolutionSystem> factory_;
};

}  // namespace kq::lib::rack::systems
