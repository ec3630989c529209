#include "ui/framework/FrameworkComponents.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/Camera.hpp"
#include "ui/framework/MultipleButtonClickPreventer.hpp"
#include "ui/framework/ObjectCarousel3D.hpp"
#include "ui/framework/TabNavigation.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"

namespace qb::ui::framework {
using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;

void RegisterClickGuard(engine::ComponentRegistry& registry) {
    if (registry.Contains("UI.MultipleButtonClickPreventer")) return;
    registry.Register<MultipleButtonClickPreventer>("UI.MultipleButtonClickPreventer", [](MultipleButtonClickPreventer& g, const json& f) {
        ReadField(f, "automaticallyReactivateButton", g.automaticallyReactivateButton);
        ReadField(f, "preventClickEventsForSeconds", g.preventClickEventsForSeconds);
    });
}

void RegisterComponents(engine::ComponentRegistry& registry, engine::ComponentMethods& methods) {
    registry.Register<TabView>("UI.TabView");
    registry.SetLinker<TabView>("UI.TabView", [](TabView& t, const json& f, const TemplateRefs& refs) {
        t.SetReferences(ReadRef<::ui::RichTextLabel>(f, "nameLabel", refs), ReadRef<::ui::Button>(f, "button", refs),
                        ReadRefObject(f, "activeStateGameObject", refs), ReadRefObject(f, "inactiveStateGameObject", refs));
    });
    registry.Register<TabNavigationController>("UI.TabNavigationController");
    registry.SetLinker<TabNavigationController>(
        "UI.TabNavigationController", [](TabNavigationController& c, const json& f, const TemplateRefs& refs) {
            c.SetContainers(ReadRef<::ui::RectTransform>(f, "tabsContainer", refs),
                            ReadRef<::ui::RectTransform>(f, "contentContainer", refs));
        });
    registry.Register<TabNavigationContentController>("UI.TabNavigationContentController");

    registry.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", [](ObjectCarousel3D& c, const json& f) {
        ReadField(f, "radius", c.radius);
        ReadField(f, "duration", c.duration);
    });
    registry.SetLinker<ObjectCarousel3D>("UI.ObjectCarousel3D", [](ObjectCarousel3D& c, const json& f, const TemplateRefs& refs) {
        if (engine::GameObject* root = ReadRefObject(f, "contentRoot", refs)) c.SetContentRoot(&root->GetTransform());
    });
    methods.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", "RotateLeft", &ObjectCarousel3D::RotateLeft);
    methods.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", "RotateRight", &ObjectCarousel3D::RotateRight);

    RegisterClickGuard(registry);

    registry.Register<UI3DObjectRenderer>("UI.UI3DObjectRenderer", [](UI3DObjectRenderer& r, const json& f) {
        int layer = r.layer;
        ReadField(f, "layer", layer);
        r.layer = layer;
    });
    registry.SetLinker<UI3DObjectRenderer>("UI.UI3DObjectRenderer", [](UI3DObjectRenderer& r, const json& f, const TemplateRefs& refs) {
        if (auto* camera = ReadRef<render::Camera>(f, "renderCamera", refs)) r.SetCamera(camera);
        if (engine::GameObject* container = ReadRefObject(f, "container", refs)) r.SetContainer(&container->GetTransform());
    });
}

}  // namespace qb::ui::framework
