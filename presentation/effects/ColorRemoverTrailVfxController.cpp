/*
 * Drives a flight with a single tween whose progress value, running from 0 to 1, sets position,
 * aim and spin together. The controller is the entry point: it finds the view on its own object
 * and hands over its link as the tween's owner. Settings are read once in Construct, so that must
 * run before a flight for it to have a duration and a speed.
 */
#include "presentation/effects/ColorRemoverTrailVfxController.hpp"

#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::qb::bubbleshooter {

void ColorRemoverTrailVfxView::Construct(lib::configuration::ConfigsProvider* configs) {
    // A null provider, or one without the manager configuration, leaves the default settings in
    // place.
    if (configs == nullptr) return;
    if (auto manager = configs->Get<VfxManagerConfiguration>()) vfxConfig_ = manager->ColorRemoverTrailVfxConfig();
}

engine::Transform* ColorRemoverTrailVfxView::SpinRoot() const {
    // An empty path means the effect has no such part, and Animate skips a null one.
    return spinRootPath.empty() ? nullptr : kq::art::FindByPath(GetTransform(), spinRootPath);
}

engine::Transform* ColorRemoverTrailVfxView::LookAtRoot() const {
    return lookAtRootPath.empty() ? nullptr : kq::art::FindByPath(GetTransform(), lookAtRootPath);
}

void ColorRemoverTrailVfxView::Animate(engine::Vector3 startPosition, engine::Vector3 endPosition,
                                       engine::LifetimeToken owner) {
    // Computed once: every update of this flight turns by the same step.
    spinStep_ = engine::Time::DeltaTime() * vfxConfig_.SpinSpeed();
    // The closure takes this copy, so a later Animate, which overwrites the member, can't change a
    // flight already running. A 0.02 s frame at speed 360 gives 7.2 degrees per update.
    const float step = spinStep_;
    engine::Transform* self = &GetTransform();
    engine::Transform* spin = SpinRoot();
    engine::Transform* lookAt = LookAtRoot();
    // Shared by the getter and the setter, which both outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    tween::To<float>([progress] { return *progress; },
                     [progress, self, spin, lookAt, startPosition, endPosition, step](float p) {
                         *progress = p;
                         // Moved first, because the aim below reads a world position that may
                         // depend on it.
                         self->SetPosition(engine::Vector3::Lerp(startPosition, endPosition, p));
                         if (lookAt != nullptr) {
                             const engine::Vector3 towards = endPosition - lookAt->Position();
                             // At the end point the difference can be zero, which gives no
                             // direction; the last rotation is kept.
                             if (towards.SqrMagnitude() > 0.0f) lookAt->SetRotation(engine::Quaternion::LookRotation(towards));
                         }
                         // Multiplying on the right turns about the local axis and adds to the
                         // previous rotation, so the total angle depends on the number of updates.
                         if (spin != nullptr) spin->SetLocalRotation(spin->LocalRotation() * engine::Quaternion::AngleAxisZ(step));
                     },
                     1.0f, vfxConfig_.Duration())
        .SetEase(vfxConfig_.Easing())
        .SetLink(owner);
}

void ColorRemoverTrailVfxController::Animate(engine::Vector3 startPosition, engine::Vector3 endPosition) {
    auto* view = GetGameObject().GetComponent<ColorRemoverTrailVfxView>();
    if (view == nullptr) {
        engine::Log::Warning("ColorRemoverTrailVfxController: the effect has no ColorRemoverTrailVfxView");
        return;
    }
    view->Animate(startPosition, endPosition, Link());
}

void RegisterColorRemoverTrailComponents(engine::ComponentRegistry& registry) {
    registry.Register<ColorRemoverTrailVfxController>("KQ.QB.BubbleShooter.ColorRemoverTrailVfxController");
    registry.Register<ColorRemoverTrailVfxView>("KQ.QB.BubbleShooter.ColorRemoverTrailVfxView",
                                                [](ColorRemoverTrailVfxView& v, const nlohmann::json& f) {
                                                    engine::ReadField(f, "lookAtRoot", v.lookAtRootPath);
                                                    engine::ReadField(f, "spinRoot", v.spinRootPath);
                                                });
    di::MemberInjectors::Register<ColorRemoverTrailVfxView>();
}

}  // namespace kq::qb::bubbleshooter
