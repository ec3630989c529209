#pragma once
// Stand-ins for the level's board effects until they are built: the six effect managers that
// register with the board animations and keep nothing of the reports they get, and the effect
// service the entity views ask for pop-ups, bursts, falls and flights (each flight ends on the next
// frame, so a view that waits for one is released as the finished service would release it).
#include <functional>
#include <string>

#include "level/headless/IRackVfxManager.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "apps/standins/StandIn.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/effects/IDroppingVfxManager.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"

namespace kq::standins {

// One board effect manager: registered with the board animations, ignores every report.
template <class Self>
class RackVfxManagerStandIn : public StandIn<Self>, public qb::bubbleshooter::IRackVfxManager {
public:
    using Inject = di::Deps<qb::bubbleshooter::IRackVfxRegistry&>;
    using Interfaces = di::Interfaces<qb::bubbleshooter::IRackVfxManager>;
    RackVfxManagerStandIn(qb::bubbleshooter::IRackVfxRegistry& registry, std::string_view what) : StandIn<Self>(what) {
        registry.RegisterRackVfxManager(*this);
    }
    void ProcessSystemResolveSignal(lib::registry::TypeId, const lib::rack::systems::ResolvedEntities&) override {}
};

#define QB_RACK_VFX_STAND_IN(Name, what)                                                              \
    class Name final : public RackVfxManagerStandIn<Name> {                                           \
    public:                                                                                           \
        explicit Name(qb::bubbleshooter::IRackVfxRegistry& registry) : RackVfxManagerStandIn(registry, what) {} \
    };

QB_RACK_VFX_STAND_IN(GrulkPowerBlastVfxManager, "the character power blasts' board effects")
QB_RACK_VFX_STAND_IN(MatchingVfxManager, "the staggered pops of matched bubbles")
QB_RACK_VFX_STAND_IN(PowerChargeVfxManager, "the power charge flying from popped bubbles")
QB_RACK_VFX_STAND_IN(DamageVfxManager, "the damage effects of durable bubbles")
QB_RACK_VFX_STAND_IN(ColorRemoverVfxManager, "the colour remover's projectiles")
#undef QB_RACK_VFX_STAND_IN

// The falls of disconnected clusters: remembers no cluster, so nothing waits for a fall.
class DroppingVfxManager final : public RackVfxManagerStandIn<DroppingVfxManager>,
                                 public qb::bubbleshooter::IDroppingVfxManager {
public:
    using Interfaces = di::Interfaces<qb::bubbleshooter::IRackVfxManager, qb::bubbleshooter::IDroppingVfxManager>;
    explicit DroppingVfxManager(qb::bubbleshooter::IRackVfxRegistry& registry)
        : RackVfxManagerStandIn(registry, "the falls of disconnected clusters") {}
    int ClustersCount() const override { return 0; }
    void DropAllDisconnectedClusters() override {}
};

// The effect service of the entity views: shows nothing; falls, launches and rescue flights end on
// the next frame, a character power arrives at once.
class EntityViewEffects final : public StandIn<EntityViewEffects>, public qb::bubbleshooter::IEntityViewEffects {
public:
    using Interfaces = di::Interfaces<qb::bubbleshooter::IEntityViewEffects>;
    EntityViewEffects() : StandIn("the board effects of the entity views (score pop-ups, pops, bursts, falls, flights)") {}

    void SpawnScoreForEntity(engine::Vector3, const lib::rack::HexCellEntityPtr&) override {}
    void SpawnScoreVfx(engine::Vector3, const std::string&) override {}
    void SpawnPopVfx(engine::Vector3) override {}
    void SpawnBurstVfx(qb::bubbleshooter::EntityViewBehaviour&) override {}
    void LinearDropAnimation(qb::bubbleshooter::EntityViewBehaviour& view, std::function<void()> done) override {
        NextFrame(view, std::move(done));
    }
    void BubbleHopperCelebrationAnimation(qb::bubbleshooter::EntityViewBehaviour& view, std::function<void()> done) override {
        NextFrame(view, std::move(done));
    }
    void SpawnGrulkPower(qb::bubbleshooter::EntityViewBehaviour&, std::function<void()> created,
                         std::function<void()> visible) override {
        if (created) created();
        if (visible) visible();
    }
    void AnimateRescueCharacter(qb::bubbleshooter::EntityViewBehaviour& view, std::function<void()> done) override {
        NextFrame(view, std::move(done));
    }

private:
    static void NextFrame(qb::bubbleshooter::EntityViewBehaviour& view, std::function<void()> done) {
        if (done) tween::DelayedCall(0.0f, std::move(done)).SetLink(view.Link());
    }
};

}  // namespace kq::standins
