#pragma once
// How scene components receive their dependencies. A component states them once, the way an
// injectable class states its constructor's:
//     class LoadingScreen : public engine::Component {
//     public:
//         using Inject = di::Deps<di::SignalBus&, ICoroutineService&>;
//         void Construct(di::SignalBus& signalBus, ICoroutineService& coroutines);
//     };
// and is registered with RegisterSceneComponent; the template instantiator's injection hook then
// calls Inject with the container of the component's scene, which runs Construct before the
// component wakes. Components of classes without an entry are left as they are.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/di/Container.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::lib::utils {

class ComponentInjectors {
public:
    template <class T>
    void Add() {
        injectors_[std::type_index(typeid(T))] = [](di::Container& container, engine::Component& component) {
            container.InjectInto(static_cast<T&>(component));
        };
    }

    // The same for a class that states its dependencies as InjectMembers (a screen or another
    // component shared with code outside the game's contexts).
    template <class T>
    void AddMembers() {
        injectors_[std::type_index(typeid(T))] = [](di::Container& container, engine::Component& component) {
            di::InjectMembers(container, static_cast<T&>(component));
        };
    }

    // Runs the component's Construct with dependencies from the container.
    void Inject(di::Container& container, engine::Component& component) const {
        const auto it = injectors_.find(std::type_index(typeid(component)));
        if (it != injectors_.end()) it->second(container, component);
    }

private:
    std::unordered_map<std::type_index, std::function<void(di::Container&, engine::Component&)>> injectors_;
};

// Registers a component class that data may name, with its fields and its injection.
template <class T>
void RegisterSceneComponent(engine::ComponentRegistry& registry, ComponentInjectors& injectors, std::string fullName,
                            std::function<void(T&, const nlohmann::json&)> bind = {}) {
    registry.Register<T>(std::move(fullName), std::move(bind));
    injectors.Add<T>();
}

}  // namespace kq::lib::utils
