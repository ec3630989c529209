#pragma once
// Makes the object of a screen: its template copied, with the controller of the named class on
// the root (added when the template does not carry it). The template is looked up only when the
// screen is made.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Transform.hpp"

namespace storyboard {

class CanvasController;

class IScreenFactory {
public:
    virtual ~IScreenFactory() = default;
    // True when a controller of that class can be made.
    virtual bool KnowsClass(const std::string& className) const = 0;
    // A new, woken screen under parent (null: a root of the active scene), or null (logged).
    virtual CanvasController* Create(const std::string& className, const std::string& templateName,
                                     engine::Transform* parent) = 0;
};

// The factory over a template instantiation and the closed component registry.
class TemplateScreenFactory final : public IScreenFactory {
public:
    // Copies the named template under parent; null when there is no such template.
    using Instantiate = std::function<engine::GameObject*(const std::string& templateName, engine::Transform* parent)>;
    // Injects a component the factory added.
    using Inject = std::function<void(engine::Component&)>;

    TemplateScreenFactory(const engine::ComponentRegistry& registry, Instantiate instantiate, Inject inject = {})
        : registry_(registry), instantiate_(std::move(instantiate)), inject_(std::move(inject)) {}

    bool KnowsClass(const std::string& className) const override { return registry_.Contains(className); }
    CanvasController* Create(const std::string& className, const std::string& templateName,
                             engine::Transform* parent) override;

private:
    const engine::ComponentRegistry& registry_;
    Instantiate instantiate_;
    Inject inject_;
};

}  // namespace storyboard
