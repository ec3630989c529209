#pragma once
// The flight of a destroyed bubble of the charging colour to the character-power charge bar: the
// bubble, in its colour's sprite and tinted by a ramp, flies from its cell to the bar's target
// (seen through the bar's canvas camera, converted again on every update, so a moving bar is
// still hit), wobbling on a noise field of its own and trailing; on arrival the bubble hides, the
// bar is told at once, and after real-time delays the trail stops and the effect is returned.
// A colour without an entry in the configuration is logged and the flight skipped: the effect is
// returned at once and the bar is not told.
// Template fields of the view: "bubbleRenderer", "trailRenderer" and "confettiVfx", paths below
// the effect's root (empty: the first of its kind below the root).
#include <functional>
#include <string>

#include "board/BubbleColor.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/services/IChargeBarVfxTarget.hpp"
#include "level/presentation/ChargeBarVfxConfig.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "presentation/effects/VFXViewBehaviour.hpp"

namespace kq::qb::bubbleshooter {

class ChargeBarVfxView final : public engine::Component {
public:
    static constexpr const char* TrailColorProperty = "_VcMulColor";
    using InjectMembers = di::Deps<lib::configuration::ConfigsProvider*>;
    void Construct(lib::configuration::ConfigsProvider* configs);

    std::string bubbleRendererPath;
    std::string trailRendererPath;
    std::string confettiVfxPath;

    ChargeBarVfxConfig& Config() { return vfxConfig_; }
    // False (logged) when the configuration has no entry for the colour.
    bool SetColor(lib::rack::BubbleColor color);
    // Flies to the point `target` gives (on the canvas seen by uiCamera; null: world points), linked
    // to `owner`.
    void AnimateToTarget(std::function<engine::Vector3()> target, const render::Camera* uiCamera,
                         std::function<void()> despawnCallback, std::function<void()> bubbleHitTargetCallback,
                         engine::LifetimeToken owner);
    // The wobble: noise sampled along the line from start to end (progress clamped), the field
    // shifted by seed × divergence and scaled by frequency, centred and scaled by amplitude.
    static engine::Vector3 PositionOffset(engine::Vector3 startPos, engine::Vector3 endPos, float progress,
                                          float frequency, engine::Vector3 amplitude, float divergence, int seed);

    render::SpriteRenderer* BubbleRenderer() const;
    render::TrailRenderer* Trail() const;
    render::ParticleSystem* ConfettiVfx() const;

private:
    template <class T>
    T* Part(const std::string& path) const;

    ChargeBarVfxConfig vfxConfig_;
};

class ChargeBarVfxController final : public VFXViewBehaviour {
public:
    // Colours the view with the entity's bubble colour and flies it to the bar; the hit tells the
    // bar, the despawn callback returns the effect.
    void Animate(const lib::rack::HexCellEntityPtr& entity, IChargeBarVfxTarget& chargeBarController,
                 std::function<void()> despawnCallback);
    // The noise seed of this flight: the instance id's remainder of 100, sign kept.
    int Seed() const { return GetGameObject().InstanceId() % 100; }
};

void RegisterChargeBarVfxComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
