/*
 * Registers the view components under the names templates use and tells the registry how to fill
 * them from JSON. A type can have two callbacks under one name: a reader, given to Register, that
 * copies plain values, and a linker that resolves references to other objects through
 * TemplateRefs. References are left to the linker because a reader receives only the component and
 * its fields. The helpers differ in what an absent field does: AnimatorOf keeps the current value,
 * ReadRefList gives an empty list and TransformRef gives null.
 */
#include "presentation/scene/SceneViewComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ILabel.hpp"
#include "presentation/scene/AimLineViews.hpp"
#include "presentation/scene/BlurTransitionView.hpp"
#include "presentation/scene/EscortCharacterView.hpp"
#include "presentation/scene/EscortObjectPositionUI.hpp"
#include "presentation/scene/EscortObjectView.hpp"
#include "presentation/scene/EyesTracker.hpp"
#include "presentation/scene/LevelCompletePopupView.hpp"
#include "presentation/scene/TimeView.hpp"

namespace kq::qb::bubbleshooter {
namespace {

using nlohmann::json;

// The animator a reference names; without one the view takes its own object's when it wakes.
anim::AnimatorComponent* AnimatorOf(anim::AnimatorComponent* current, const json& fields, const engine::TemplateRefs& refs) {
    // Only an absent field keeps the current animator. A field that is present replaces it with
    // whatever the reference resolves to.
    if (!fields.contains("animator")) return current;
    return engine::ReadRef<anim::AnimatorComponent>(fields, "animator", refs);
}

// A list of references {"ref": path}, each to an object carrying a component of the class.
template <class T>
std::vector<T*> ReadRefList(const json& fields, const char* key, const engine::TemplateRefs& refs) {
    std::vector<T*> found;
    const auto it = fields.find(key);
    // A missing or null list counts as empty and is not an error; a value of another kind, such as
    // a single object, is reported and also gives an empty list.
    if (it == fields.end() || it->is_null()) return found;
    if (!it->is_array()) {
        refs.Error(std::string(key) + " is not a list of references");
        return found;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        // ReadRef looks a reference up by field name, so each entry is wrapped in an object with
        // one field. Naming that field after its place, such as "vfxTrails[2]", lets a message
        // about it point to the exact entry.
        const json one = {{at, (*it)[i]}};
        // Entries that do not resolve are left out, so the result holds no nulls but its indices
        // can shift: with three entries and the second unresolved, the third lands at index 1.
        if (T* component = engine::ReadRef<T>(one, at.c_str(), refs)) found.push_back(component);
    }
    return found;
}

// The transform of the object a reference names; null without the field.
engine::Transform* TransformRef(const json& fields, const char* key, const engine::TemplateRefs& refs) {
    // An absent field returns before the lookup, so leaving out an optional root never reaches the
    // reference reader.
    if (!fields.contains(key)) return nullptr;
    engine::GameObject* object = engine::ReadRefObject(fields, key, refs);
    return object == nullptr ? nullptr : &object->GetTransform();
}

}  // namespace

// Can be called alone for the aim line's types; RegisterSceneViewComponents already includes it,
// so a caller needs only one of the two.
void RegisterAimLineComponents(engine::ComponentRegistry& registry) {
    // The segment and point views take no values from the template, so their readers are empty and
    // they have no linker.
    registry.Register<AimLineSegmentView>("KQ.QB.BubbleShooter.AimLineSegmentView",
                                          [](AimLineSegmentView&, const json&) {});
    registry.Register<AimLinePointView>("KQ.QB.BubbleShooter.AimLinePointView", [](AimLinePointView&, const json&) {});
    registry.Register<AimLineView>("KQ.QB.BubbleShooter.AimLineView", [](AimLineView& v, const json& f) {
        engine::ReadField(f, "vfxTrailFadeDuration", v.vfxTrailFadeDuration);
        engine::ReadField(f, "vfxTrailFadeFactor", v.vfxTrailFadeFactor);
    });
    // The name must be the same string as in Register above, since it is what ties the linker to
    // the type.
    registry.SetLinker<AimLineView>("KQ.QB.BubbleShooter.AimLineView",
                                    [](AimLineView& v, const json& f, const engine::TemplateRefs& refs) {
                                        // The three roots are assigned without a check, so an
                                        // absent field sets them to null. The glow and swirl below
                                        // are guarded and keep their present value instead.
                                        v.hopperRoot = TransformRef(f, "hopperRoot", refs);
                                        v.aimRoot = TransformRef(f, "aimRoot", refs);
                                        v.trailRoot = TransformRef(f, "trailRoot", refs);
                                        if (f.contains("backgroundGlow"))
                                            v.backgroundGlow = engine::ReadRef<render::SpriteRenderer>(f, "backgroundGlow", refs);
                                        if (f.contains("swirlVfx"))
                                            v.swirlVfx = engine::ReadRef<render::ParticleSystem>(f, "swirlVfx", refs);
                                        // Both lists are replaced as a whole, so linking again
                                        // does not add the same effects twice.
                                        v.tintedVfx = ReadRefList<render::ParticleSystem>(f, "tintedVfx", refs);
                                        v.vfxTrails = ReadRefList<render::Renderer>(f, "vfxTrails", refs);
                                        v.onToggleOn = engine::ReadWiredCalls(f, "onToggleOn", refs);
                                        v.onToggleOff = engine::ReadWiredCalls(f, "onToggleOff", refs);
                                    });
}

void RegisterSceneViewComponents(engine::ComponentRegistry& registry) {
    RegisterAimLineComponents(registry);
    RegisterBlurTransitionComponents(registry);
    // The reader covers only values that stand on their own; the animator and the ghosting
    // renderers refer to other objects and wait for the linker below.
    registry.Register<qb::view::EscortObjectView>("KQ.QB.BubbleShooter.EscortObjectView", [](qb::view::EscortObjectView& v, const json& f) {
        engine::ReadField(f, "movementDurationPerWaypoint", v.movementDurationPerWaypoint);
        engine::ReadField(f, "minMovementDuration", v.minMovementDuration);
        engine::ReadField(f, "maxMovementDuration", v.maxMovementDuration);
        engine::ReadField(f, "easing", v.easing);
        engine::ReadField(f, "startPosition", v.startPosition);
        engine::ReadField(f, "placeAtStartPosition", v.placeAtStartPosition);
        engine::ReadField(f, "regularColor", v.regularColor);
        engine::ReadField(f, "ghostingColor", v.ghostingColor);
    });
    registry.SetLinker<qb::view::EscortObjectView>(
        "KQ.QB.BubbleShooter.EscortObjectView",
        [](qb::view::EscortObjectView& v, const json& f, const engine::TemplateRefs& refs) {
            // The current animator is passed in so that a template without the field leaves it
            // unchanged.
            v.animator = AnimatorOf(v.animator, f, refs);
            v.ghostingRenderers = ReadRefList<render::Renderer>(f, "ghostingRenderers", refs);
        });
    // This is a separate registration from the registry's, keyed by the C++ type instead of the
    // name string. A type that needs both must be listed in both places.
    di::MemberInjectors::Register<qb::view::EscortObjectView>();

    registry.Register<view::EscortCharacterView>(
        "KQ.QB.BubbleShooter.EscortCharacterView", [](view::EscortCharacterView& v, const json& f) {
            engine::ReadField(f, "extraIdleIntervalMin", v.extraIdleIntervalMin);
            engine::ReadField(f, "extraIdleIntervalMax", v.extraIdleIntervalMax);
        });
    registry.SetLinker<view::EscortCharacterView>(
        "KQ.QB.BubbleShooter.EscortCharacterView",
        [](view::EscortCharacterView& v, const json& f, const engine::TemplateRefs& refs) {
            v.animator = AnimatorOf(v.animator, f, refs);
            v.meshRenderer = engine::ReadRef<render::Renderer>(f, "meshRenderer", refs);
            v.eyesTracker = engine::ReadRef<view::EyesTracker>(f, "eyesTracker", refs);
            // The anchor is assigned only when the reference resolves, so a failed lookup keeps
            // the earlier one. The renderer and tracker above are overwritten with the result in
            // either case.
            if (engine::GameObject* anchor = engine::ReadRefObject(f, "escortObjectHighFiveAnchor", refs)) {
                v.escortObjectHighFiveAnchor = &anchor->GetTransform();
            }
        });
    di::MemberInjectors::Register<view::EscortCharacterView>();

    registry.Register<view::EyesTracker>("KQ.QB.BubbleShooter.EyesTracker", [](view::EyesTracker& e, const json& f) {
        engine::ReadField(f, "transitionTime", e.transitionTime);
    });
    registry.SetLinker<view::EyesTracker>(
        "KQ.QB.BubbleShooter.EyesTracker", [](view::EyesTracker& e, const json& f, const engine::TemplateRefs& refs) {
            // Without a viewer, EyesTracker::LateUpdate returns before it touches a bone, so this
            // reference is needed for the eyes to move at all.
            if (engine::GameObject* viewer = engine::ReadRefObject(f, "viewer", refs)) e.viewer = &viewer->GetTransform();
            const auto it = f.find("elements");
            // A missing or malformed list leaves the existing elements in place and, unlike
            // ReadRefList, reports nothing.
            if (it == f.end() || !it->is_array()) return;
            // Cleared only once a new list is known to exist, so that linking again replaces the
            // elements and does not append to them.
            e.elements.clear();
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& element = (*it)[i];
                const std::string at = "elements[" + std::to_string(i) + "]";
                // One entry does two jobs: it is the reference to the bone and also carries that
                // bone's limits, so ReadRefList, which keeps only the component, would lose the
                // angles.
                engine::GameObject* bone = engine::ReadRefObject(json{{at, element}}, at.c_str(), refs);
                // The whole entry is dropped with its limits, so an unresolved bone does not
                // narrow the angles of the bones after it.
                if (bone == nullptr) continue;
                view::EyesTracker::Element made;
                made.transform = &bone->GetTransform();
                // A limit left at its default of 0 holds that axis still, for this bone and those
                // after it, as the tracker carries clamped angles onward.
                engine::ReadField(element, "horizontalLimitAngle", made.horizontalLimitAngle);
                engine::ReadField(element, "verticalLimitAngle", made.verticalLimitAngle);
                // Template order matters for the same reason: for a yaw of 35°, limits of 20 then
                // 40 turn both bones by 20°, while 40 then 20 give 35° and 20°.
                e.elements.push_back(made);
            }
        });

    // No reader is passed, because what this view takes from the template is two references, both
    // set by the linker.
    registry.Register<TimeView>("KQ.QB.BubbleShooter.TimeView");
    registry.SetLinker<TimeView>("KQ.QB.BubbleShooter.TimeView", [](TimeView& t, const json& f, const engine::TemplateRefs& refs) {
        t.time = engine::ReadRef<ui::ILabel>(f, "time", refs);
        t.progressRenderer = engine::ReadRef<render::Renderer>(f, "progressRenderer", refs);
    });
    di::MemberInjectors::Register<TimeView>();

    // As with TimeView, the template supplies only a reference, here the label for the row text.
    registry.Register<view::EscortObjectPositionUI>("KQ.QB.BubbleShooter.EscortObjectPositionUI");
    registry.SetLinker<view::EscortObjectPositionUI>(
        "KQ.QB.BubbleShooter.EscortObjectPositionUI",
        [](view::EscortObjectPositionUI& v, const json& f, const engine::TemplateRefs& refs) {
            v.rowText = engine::ReadRef<ui::ILabel>(f, "rowText", refs);
        });
    di::MemberInjectors::Register<view::EscortObjectPositionUI>();

    registry.Register<LevelCompletePopupView>(
        "KQ.QB.BubbleShooter.LevelCompletePopupView", [](LevelCompletePopupView& v, const json& f) {
            // OnEnable builds its sequence from these values, so a change made while the animation
            // runs shows only at the next enable. A timeScale of 0 or less is not applied.
            engine::ReadField(f, "fadeInDelay", v.fadeInDelay);
            engine::ReadField(f, "fadeInTime", v.fadeInTime);
            engine::ReadField(f, "fadeOutDelay", v.fadeOutDelay);
            engine::ReadField(f, "fadeOutTime", v.fadeOutTime);
            engine::ReadField(f, "timeScale", v.timeScale);
        });
    registry.SetLinker<LevelCompletePopupView>(
        "KQ.QB.BubbleShooter.LevelCompletePopupView",
        [](LevelCompletePopupView& v, const json& f, const engine::TemplateRefs& refs) {
            // The order of the images does not affect the timing, since all of them start each
            // fade together. An empty list still leaves the two waits in the sequence.
            v.fadeImages = ReadRefList<ui::Image>(f, "fadeImages", refs);
        });
}

}  // namespace kq::qb::bubbleshooter
