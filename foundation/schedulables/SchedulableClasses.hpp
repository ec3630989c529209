#pragma once
// The feature classes a schedule entry may name in its `type`. Each is registered once: its name
// goes into the closed class registry (the only way a name becomes a class), and this table keeps,
// per class, whether it has a teaser window and how the schedules' container makes one.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/schedulables/ITeaser.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::schedulables {

class SchedulableClasses {
public:
    struct Info {
        bool IsTeaser = false;
        // A new object from the container (bound transient there, or created with injection).
        std::function<std::shared_ptr<ISchedulable>(di::Container&)> Create;
    };

    template <class T>
    static bool Register(registry::ClassRegistry& registry, std::string fullName) {
        static_assert(std::is_base_of_v<ISchedulable, T>, "a scheduled feature is an ISchedulable");
        Add(registry::TypeIdOf<T>(), Info{std::is_base_of_v<ITeaser, T>, [](di::Container& container) {
                                              return std::shared_ptr<ISchedulable>(container.ResolveOwned<T>());
                                          }});
        return registry.RegisterName<T>(std::move(fullName));
    }

    // The class's entry, or null for a class that is no scheduled feature.
    static const Info* Find(registry::TypeId type);

private:
    static void Add(registry::TypeId type, Info info);
};

}  // namespace kq::lib::schedulables
