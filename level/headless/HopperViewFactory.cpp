/*
 * Builds the launcher view in stages that each have a fallback, so the caller gets a usable
 * reference whether or not the template exists. Template and bare object then go through the same
 * linking and configuration.
 */
#include "level/headless/HopperViewFactory.hpp"

#include "level/hopper/HopperView.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

IHopperView& HopperViewFactory::CreateHopperView(engine::Transform& parent) {
    const std::string& name = config_.HopperView();
    engine::GameObject* object = nullptr;
    if (templates_ != nullptr && !name.empty()) {
        object = templates_->Instantiate(name, parent.Position(), parent.Rotation(), &parent);
        if (object == nullptr) engine::Log::Error("Launcher view template \"" + name + "\" not found");
    }
    if (object == nullptr) object = &scenes_.CreateObject("HopperView", parent);
    auto* view = object->GetComponent<HopperView>();
    if (view == nullptr) {
        // An empty name means no template was configured, so adding the component is expected and
        // not logged.
        if (!name.empty()) engine::Log::Warning("Launcher view \"" + name + "\" has no HopperView; one is added");
        view = &object->AddComponent<HopperView>();
    }
    view->LinkTemplateNodes();
    view->SetConfiguration(viewConfiguration_);
    return *view;
}

}  // namespace kq::qb::bubbleshooter
