/*
 * Teaches a component registry the names under which templates ask for the framework widgets. Each
 * name is tied to a component type; where a widget has plain settings, a reader copies them from
 * its JSON fields, and where it points at other objects of the template, a linker resolves those
 * through TemplateRefs. A few methods are also entered by name in ComponentMethods so that
 * templates can call them. The three entry points each check the registry first, so calling one
 * again on the same registry changes nothing.
 */
#include "ui/framework/FrameworkComponents.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "ui/framework/MultipleButtonClickPreventer.hpp"
#include "ui/framework/ObjectCarousel3D.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/SimpleTransition.hpp"
#include "ui/framework/Toasters.hpp"
#include "ui/framework/TransitionAnimators.hpp"
#include "ui/framework/TabNavigation.hpp"
#include "ui/framework/ToggleButton.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"

namespace qb::ui::framework {
using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;

void RegisterClickGuard(engine::ComponentRegistry& registry) {
    // RegisterComponents also calls this function, so a registry may already hold the guard when
    // the full set is added, or the other way round. The check makes either order work.
    if (registry.Contains("UI.MultipleButtonClickPreventer")) return;
    registry.Register<MultipleButtonClickPreventer>("UI.MultipleButtonClickPreventer", [](MultipleButtonClickPreventer& g, const json& f) {
        ReadField(f, "automaticallyReactivateButton", g.automaticallyReactivateButton);
        ReadField(f, "preventClickEventsForSeconds", g.preventClickEventsForSeconds);
    });
}

namespace {

// One picture group of a toggle: the image and the sprites of its two states, by texture name.
void ReadSpritesGroup(ImageSpritesGroup& group, const json& f, const char* key, const TemplateRefs& refs) {
    const auto it = f.find(key);
    // A toggle may leave out a group: a missing key or a value that is not an object keeps the
    // group as it was constructed.
    if (it == f.end() || !it->is_object()) return;
    group.image = engine::ObjectRef<::ui::Image>(ReadRef<::ui::Image>(*it, "image", refs));
    // Both names start empty, so a field that is absent ends as a null sprite below without a
    // lookup in the texture library.
    std::string on, off;
    ReadField(*it, "onSprite", on);
    ReadField(*it, "offSprite", off);
    // Quietly none where no pictures are loaded (tools, tests without bundles); a missing picture
    // of a loaded game is logged by the library.
    group.onSprite = on.empty() ? nullptr : render::TextureLibrary::TextureOr(on, nullptr);
    group.offSprite = off.empty() ? nullptr : render::TextureLibrary::TextureOr(off, nullptr);
}

}  // namespace

void RegisterToggleButton(engine::ComponentRegistry& registry) {
    constexpr const char* kName = "KQ.QB.UI.ToggleButton";
    if (registry.Contains(kName)) return;
    registry.Register<ToggleButton>(kName);
    registry.SetLinker<ToggleButton>(kName, [](ToggleButton& t, const json& f, const TemplateRefs& refs) {
        // Both groups have to be filled before the state is set again below, since setting it is
        // what puts their sprites on the images.
        ReadSpritesGroup(t.background, f, "background", refs);
        ReadSpritesGroup(t.foreground, f, "foreground", refs);
        t.SetIsToggled(t.IsToggled());  // the pictures of the current state
    });
}

void RegisterComponents(engine::ComponentRegistry& registry, engine::ComponentMethods& methods) {
    // One name stands for the whole set: if "UI.TabView" is present, the function skips the other
    // widgets and the method table too. A registry must therefore not receive that name on its own
    // before this call.
    if (registry.Contains("UI.TabView")) return;  // registered already (the project context and a demo share one)
    registry.Register<TabView>("UI.TabView");
    registry.SetLinker<TabView>("UI.TabView", [](TabView& t, const json& f, const TemplateRefs& refs) {
        // These fields name other objects of the template, so they are read in the linker, which
        // receives the references, and not in a reader, which sees the JSON alone.
        t.SetReferences(ReadRef<::ui::RichTextLabel>(f, "nameLabel", refs), ReadRef<::ui::Button>(f, "button", refs),
                        ReadRefObject(f, "activeStateGameObject", refs), ReadRefObject(f, "inactiveStateGameObject", refs));
    });
    registry.Register<TabNavigationController>("UI.TabNavigationController");
    registry.SetLinker<TabNavigationController>(
        "UI.TabNavigationController", [](TabNavigationController& c, const json& f, const TemplateRefs& refs) {
            c.SetContainers(ReadRef<::ui::RectTransform>(f, "tabsContainer", refs),
                            ReadRef<::ui::RectTransform>(f, "contentContainer", refs));
        });
    // This one has no reader or linker, so nothing in its JSON fields is applied here.
    registry.Register<TabNavigationContentController>("UI.TabNavigationContentController");

    registry.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", [](ObjectCarousel3D& c, const json& f) {
        ReadField(f, "radius", c.radius);
        ReadField(f, "duration", c.duration);
    });
    registry.SetLinker<ObjectCarousel3D>("UI.ObjectCarousel3D", [](ObjectCarousel3D& c, const json& f, const TemplateRefs& refs) {
        // Without a "contentRoot" the setter is not called and the carousel keeps the root it has.
        if (engine::GameObject* root = ReadRefObject(f, "contentRoot", refs)) c.SetContentRoot(&root->GetTransform());
    });
    // The component name has to match the registered one, and the method name is the text a
    // template uses to call it. Renaming the C++ method is harmless as long as this string stays.
    methods.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", "RotateLeft", &ObjectCarousel3D::RotateLeft);
    methods.Register<ObjectCarousel3D>("UI.ObjectCarousel3D", "RotateRight", &ObjectCarousel3D::RotateRight);

    RegisterClickGuard(registry);

    registry.Register<UI3DObjectRenderer>("UI.UI3DObjectRenderer", [](UI3DObjectRenderer& r, const json& f) {
        // The local starts from the current layer, so a template without the field writes the same
        // value back.
        int layer = r.layer;
        ReadField(f, "layer", layer);
        r.layer = layer;
    });
    registry.SetLinker<UI3DObjectRenderer>("UI.UI3DObjectRenderer", [](UI3DObjectRenderer& r, const json& f, const TemplateRefs& refs) {
        // Camera and container are optional and independent: each setter runs when its reference
        // resolves, so a missing one does not overwrite what the renderer already has.
        if (auto* camera = ReadRef<render::Camera>(f, "renderCamera", refs)) r.SetCamera(camera);
        if (engine::GameObject* container = ReadRefObject(f, "container", refs)) r.SetContainer(&container->GetTransform());
    });

    // What the transition animators move, the popup still and the small animation components.
    registry.Register<CanvasControllerTransitionData>("UI.CanvasControllerTransitionData");
    registry.SetLinker<CanvasControllerTransitionData>(
        "UI.CanvasControllerTransitionData", [](CanvasControllerTransitionData& d, const json& f, const TemplateRefs& refs) {
            // Unlike the optional references of the 3D renderer, these four are assigned even when
            // they resolve to null, so an absent field leaves an empty reference. Code using the
            // transition data has to check each one.
            d.contentCanvasGroup = engine::ObjectRef<::ui::CanvasGroup>(ReadRef<::ui::CanvasGroup>(f, "contentCanvasGroup", refs));
            d.backgroundCanvasGroup =
                engine::ObjectRef<::ui::CanvasGroup>(ReadRef<::ui::CanvasGroup>(f, "backgroundCanvasGroup", refs));
            d.contentTransform = engine::ObjectRef<::ui::RectTransform>(ReadRef<::ui::RectTransform>(f, "contentTransform", refs));
            d.backgroundTransform =
                engine::ObjectRef<::ui::RectTransform>(ReadRef<::ui::RectTransform>(f, "backgroundTransform", refs));
            // The field names a single image but the data holds a list. It is appended when found,
            // so a missing image adds no empty entry.
            if (auto* image = ReadRef<::ui::Image>(f, "backgroundImage", refs)) d.backgroundImages.emplace_back(image);
        });
    registry.Register<CanvasBackground>("UI.CanvasBackground", [](CanvasBackground& b, const json& f) {
        ReadField(f, "forceMultipleCameraCapture", b.forceMultipleCameraCapture);
        ReadField(f, "forceUniqueCaptureTexture", b.forceUniqueCaptureTexture);
    });
    registry.Register<CaptureCamera>("UI.CaptureCamera");
    registry.Register<CanvasControllerCameraMonitor>("UI.CanvasControllerCameraMonitor");
    // The field names are the contract with the templates: each string has to stay as it is even
    // if the member beside it is renamed.
    registry.Register<SimpleTransition>("UI.SimpleTransition", [](SimpleTransition& t, const json& f) {
        ReadField(f, "hiddenDelta", t.hiddenDelta);
        ReadField(f, "showEaseType", t.showEaseType);
        ReadField(f, "hideEaseType", t.hideEaseType);
        ReadField(f, "showDuration", t.showDuration);
        ReadField(f, "hideDuration", t.hideDuration);
        ReadField(f, "hideOnAwake", t.hideOnAwake);
    });
    registry.Register<DoBlendableFade>("UI.DoBlendableFade", [](DoBlendableFade& d, const json& f) {
        ReadField(f, "duration", d.duration);
        ReadField(f, "targetValue", d.targetValue);
        ReadField(f, "easing", d.easing);
        ReadField(f, "loops", d.loops);
        ReadField(f, "ignoreTimeScale", d.ignoreTimeScale);
        ReadField(f, "loopType", d.loopType);
        ReadField(f, "startColor", d.startColor);
        ReadField(f, "targetColor", d.targetColor);
    });
    registry.SetLinker<DoBlendableFade>("UI.DoBlendableFade", [](DoBlendableFade& d, const json& f, const TemplateRefs& refs) {
        // The image is a reference and so comes through the linker; the values that shape the fade
        // come from the reader above.
        d.image = engine::ObjectRef<::ui::Image>(ReadRef<::ui::Image>(f, "image", refs));
    });
    methods.Register<DoBlendableFade>("UI.DoBlendableFade", "Do", &DoBlendableFade::Do);
    registry.Register<FastForward>("UI.FastForward");
    registry.Register<TweenTimeline>("UI.TweenTimeline");
    // The view supplies its own name, and the same constant is used for the type, its linker and
    // its method, so the three entries cannot drift apart.
    registry.Register<ToasterView>(ToasterView::FullName);
    registry.SetLinker<ToasterView>(ToasterView::FullName, [](ToasterView& v, const json& f, const TemplateRefs& refs) {
        // The field refers to a game object, while the view wants its transform, hence the null
        // check before the conversion.
        if (engine::GameObject* container = ReadRefObject(f, "contentContainer", refs)) {
            v.SetContentContainer(&container->GetTransform());
        }
    });
    // The view's show-and-leave clip ends with an event that calls this.
    methods.Register<ToasterView>(ToasterView::FullName, "Dispose", &ToasterView::Dispose);
}

}  // namespace qb::ui::framework
