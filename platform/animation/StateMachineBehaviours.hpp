#pragma once
// The behaviour classes a controller may attach by name. Like the component registry it is
// closed: a controller naming a class that was not registered gets an error, nothing else.
// Every animator gets its own objects, made through the container so that a class declaring
// `using Inject = di::Deps<...>` with a Construct method (or constructor) gets its services.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimatorStateInfo.hpp"
#include "platform/di/Container.hpp"

namespace anim {

class StateMachineBehaviours {
public:
    // Makes one object; container is null for an animator outside any context.
    using Maker = std::function<std::shared_ptr<IStateMachineBehaviour>(di::Container* container,
                                                                        const nlohmann::json& fields)>;

    static void Register(std::string className, Maker make);

    // T is made by the container (or by its default constructor without one, when it needs no
    // services), then bind reads the description's fields into it.
    template <class T>
    static void Register(std::string className, std::function<void(T&, const nlohmann::json&)> bind = {}) {
        Register(std::move(className),
                 [bind = std::move(bind)](di::Container* container,
                                          const nlohmann::json& fields) -> std::shared_ptr<IStateMachineBehaviour> {
                     std::shared_ptr<T> made;
                     if (container != nullptr) {
                         made = container->Instantiate<T>();
                     } else if constexpr (std::is_default_constructible_v<T> && !di::detail::HasInject<T>) {
                         made = std::make_shared<T>();
                     }
                     if (made && bind) bind(*made, fields);
                     return made;
                 });
    }

    static bool Has(std::string_view className);
    // Null (with a logged error) for a class that is not registered or cannot be made here.
    static std::shared_ptr<IStateMachineBehaviour> Make(std::string_view className, di::Container* container,
                                                        const nlohmann::json& fields);
};

}  // namespace anim
