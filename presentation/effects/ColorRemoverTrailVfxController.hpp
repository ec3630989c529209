#pragma once
// The colour remover's projectile: its view flies in a straight line from a start to an end point
// over the trail configuration's duration and ease, its look-at root facing the end point and its
// spin root turning about its own forward axis by one fixed step per update (the frame's duration
// when the flight starts × the spin speed). The caller returns it to its pool.
// Template fields of the view: "lookAtRoot" and "spinRoot", paths below the effect's root.
#include <string>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/presentation/ColorRemoverTrailVfxConfig.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Math.hpp"
#include "presentation/effects/VFXViewBehaviour.hpp"

namespace kq::qb::bubbleshooter {

class ColorRemoverTrailVfxView final : public engine::Component {
public:
    // Without configurations (a template built on its own) the trail keeps zero duration and speed.
    using InjectMembers = di::Deps<lib::configuration::ConfigsProvider*>;
    void Construct(lib::configuration::ConfigsProvider* configs);

    std::string lookAtRootPath;
    std::string spinRootPath;

    // Flies from start to end; the tween is linked to `owner`.
    void Animate(engine::Vector3 startPosition, engine::Vector3 endPosition, engine::LifetimeToken owner);
    // The step computed by the last Animate (degrees).
    float SpinStep() const { return spinStep_; }
    engine::Transform* SpinRoot() const;
    engine::Transform* LookAtRoot() const;

private:
    ColorRemoverTrailVfxConfig vfxConfig_;
    float spinStep_ = 0.0f;
};

class ColorRemoverTrailVfxController final : public VFXViewBehaviour {
public:
    // Forwards to the view on the same object.
    void Animate(engine::Vector3 startPosition, engine::Vector3 endPosition);
};

void RegisterColorRemoverTrailComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
