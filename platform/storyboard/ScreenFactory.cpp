/*
 * Turns a class name and a template name into a live screen. The class is looked up first, so an
 * unknown one fails before anything is instantiated. A controller already on the copied template
 * is returned directly; otherwise one is built from the registry entry, and a failure at any step
 * is logged and returns null.
 */
#include "platform/storyboard/ScreenFactory.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/CanvasController.hpp"

namespace storyboard {

CanvasController* TemplateScreenFactory::Create(const std::string& className, const std::string& templateName,
                                                engine::Transform* parent) {
    const engine::ComponentRegistry::Entry* entry = registry_.Find(className);
    if (entry == nullptr) {
        engine::Log::Error("No screen controller class '" + className + "' is registered.");
        return nullptr;
    }
    engine::GameObject* object = instantiate_ ? instantiate_(templateName, parent) : nullptr;
    if (object == nullptr) {
        engine::Log::Error("The screen template '" + templateName + "' of '" + className + "' was not found.");
        return nullptr;
    }
    if (auto* controller = object->GetComponent<CanvasController>()) return controller;
    // The template carries no controller: the class's one is added on the root while it is
    // inactive, injected, and then woken with the object.
    const bool wasActive = object->ActiveSelf();
    object->SetActive(false);
    engine::Component& added = entry->create(*object);
    // Only a component added here is injected; one found on the template has returned above.
    if (inject_) inject_(added);
    object->SetActive(wasActive);
    // The registry creates plain components, so a registered class may turn out not to be a
    // controller; its object is then destroyed, leaving no half-made screen behind.
    auto* controller = dynamic_cast<CanvasController*>(&added);
    if (controller == nullptr) {
        engine::Log::Error("The class '" + className + "' is no screen controller.");
        object->Manager().Destroy(*object);
    }
    return controller;
}

}  // namespace storyboard
