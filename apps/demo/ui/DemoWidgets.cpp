/*
 * Builds the demo pages' widgets in code: each builder makes an object under a parent, places it
 * through Place and adds its components. Positions count from the parent's bottom left corner, so
 * nested widgets use their parent's own units. The returned references belong to objects in the
 * scene, not to the caller.
 */
#include "apps/demo/ui/DemoWidgets.hpp"

#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"

namespace kq::apps {

namespace dob = ::qb::ui::doobering;

ui::Canvas& AddPageCanvas(engine::SceneManager& scenes, const std::string& name) {
    auto& root = scenes.CreateObject(name);
    root.AddComponent<ui::RectTransform>();
    auto& canvas = root.AddComponent<ui::Canvas>();
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    root.AddComponent<ui::GraphicRaycaster>();
    return canvas;
}

ui::RectTransform& Place(engine::GameObject& object, engine::Vector2 centre, engine::Vector2 size) {
    // Reuses a rect the object already has, so Place may also be called again to move or resize
    // it.
    auto* rect = object.GetComponent<ui::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<ui::RectTransform>();
    // Both anchors sit on the parent's bottom left corner. As they coincide, the size delta is the
    // size itself and does not follow the parent's; {540, 960} is the middle of a 1080 x 1920
    // canvas.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return *rect;
}

ui::Label& AddLabel(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name,
                    engine::Vector2 centre, engine::Vector2 size, const std::string& text, float fontSize) {
    auto& object = scenes.CreateObject(name, parent.GetTransform());
    Place(object, centre, size);
    auto& label = object.AddComponent<ui::Label>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.SetColor(engine::Color::White());
    return label;
}

ui::Button& AddButton(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name,
                      engine::Vector2 centre, engine::Vector2 size, const std::string& caption, engine::Color color) {
    auto& object = scenes.CreateObject(name, parent.GetTransform());
    Place(object, centre, size);
    object.AddComponent<ui::Image>().SetColor(color);
    auto& button = object.AddComponent<ui::Button>();
    // The caption is placed from the button's own corner, so half the size centres it: {150, 70}
    // in a 300 x 140 button.
    AddLabel(scenes, object, "Caption", {size.x * 0.5f, size.y * 0.5f}, size, caption, 44.0f);
    return button;
}

dob::DooberEmitter& AddParticleEmitter(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name,
                                       engine::Vector2 centre, engine::Color color) {
    auto& object = scenes.CreateObject(name, parent.GetTransform());
    // Inactive until the settings are filled and the components added, so none of them starts up
    // on a half-built object.
    object.SetActive(false);
    Place(object, centre, {10.0f, 10.0f});
    auto& system = object.AddComponent<render::ParticleSystem>();
    auto& settings = system.Settings();
    settings.playOnAwake = false;
    settings.looping = false;
    // With no rate, no looping and no play on awake, particles come only from an explicit Play
    // with a count.
    settings.rateOverTime = 0.0f;
    settings.shape = render::ParticleShape::Circle;
    settings.radius = 30.0f;
    settings.startSpeed = {80.0f, 160.0f};
    settings.startLifetime = {1.0f, 1.6f};
    settings.startSize = {34.0f, 44.0f};
    settings.startRotation = {0.0f, 90.0f};
    // Equal ends of the colour range give all particles the one colour.
    settings.startColorMin = color;
    settings.startColorMax = color;
    settings.maxParticles = 64;
    // A fixed seed makes the bursts repeat from run to run, which keeps saved frames comparable.
    system.SetSeed(17);
    object.AddComponent<dob::ParticlesMonitor>();
    object.AddComponent<dob::ParticleGraphicWithData>();
    auto& emitter = object.AddComponent<dob::DooberEmitter>();
    object.SetActive(true);
    return emitter;
}

}  // namespace kq::apps
