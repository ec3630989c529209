#pragma once
// The level's effect operations: bursts, pop puffs, score labels, leaves and power decorations
// taken from the effect pools; the scripted flights of entity views (the winning launcher's
// leftover bubbles, blockers' critters, drops, rescued critters, collectibles); the rack's push
// wave; and the aim-preview highlights, drawn every frame.
//
// Every tween and delayed call started on a view is linked to the view's lifetime: a view reset
// or destroyed mid-flight stops it without completing (its completion callback never runs).
// Effects taken from the plain pools are returned by their own timers, which end with the pools.
// A pool this level lacks is logged by the pool factory; the operation then spawns nothing and
// still runs its completion, so the view that asked is released.
#include <functional>
#include <unordered_map>
#include <memory>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/grid/IGridManager.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/presentation/IShaderGlobals.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "level/score/ScoreService.hpp"
#include "level/services/ILevelCanvas.hpp"
#include "level/services/IRackPushEffect.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/VfxSignals.hpp"
#include "level/vfx/VfxGrulkPowers.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"

namespace kq::qb::bubbleshooter {

class VFXService final : public di::IInitializable, public di::ITickable, public IRackPushEffect, public IEntityViewEffects {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::ITickable, IRackPushEffect, IEntityViewEffects>;
    // A trajectory maps (start, end, progress 0..1, seed) to a world position.
    using Trajectory = std::function<engine::Vector3(engine::Vector3, engine::Vector3, float, int)>;
    static constexpr float PopLifetime = 0.5f;  // seconds a pop puff stays out
    static constexpr const char* PushOriginProperty = "_PushOrigin";
    static constexpr const char* NoLeafWarning = "No leaf vfx for {0} HP value.";

    // What the service works with; the pointers are parts a level may lack (a headless HUD, no
    // character chosen, no rescue mode...): an operation needing one that is absent does nothing
    // more than its completion.
    struct Services {
        di::SignalBus& signalBus;
        VFXPoolFactory& vfxPoolFactory;
        lib::rack::IGridManager& gridManager;
        const VfxManagerConfiguration& vfxConfig;
        lib::IRandom& random;  // the presentation's generator
        IShaderGlobals* shaderGlobals = nullptr;
        VfxGrulkPowers* vfxGrulkPowers = nullptr;
        CameraRigManager* cameraRigManager = nullptr;
        IGrulkSelectionService* grulkSelectionService = nullptr;
        const GrulksPowerHudConfiguration* grulksPowerHudConfiguration = nullptr;
        CritterRescueFamilyManager* critterRescueFamilyManager = nullptr;
        score::ScoreService* scoreService = nullptr;
        ILevelCanvas* levelCanvas = nullptr;
        INamedTemplateFactory* templates = nullptr;
    };

    explicit VFXService(Services services);
    ~VFXService() override;
    VFXService(const VFXService&) = delete;
    VFXService& operator=(const VFXService&) = delete;

    // Shader globals, the (logged, empty) shader warm-up, and the highlight subscriptions.
    void Initialize() override;
    // Draws the aim-preview highlights.
    void Tick() override;

    // Typed effects, taken at the position under the parent and given back by their users.
    template <class T>
    T* Spawn(engine::Vector3 position, engine::Transform* parent) {
        VFXPool* pool = services_.vfxPoolFactory.GetPool<T>();
        if (pool == nullptr) return nullptr;
        return dynamic_cast<T*>(pool->TrySpawn(position, parent));
    }
    void Despawn(VFXViewBehaviour& vfxView);

    void SpawnBurstVfx(EntityViewBehaviour& view) override;
    void SpawnPopVfx(engine::Vector3 position) override;
    void SpawnScoreForEntity(engine::Vector3 position, const lib::rack::HexCellEntityPtr& entity) override;
    void SpawnScoreVfx(engine::Vector3 position, const std::string& text) override;
    void SpawnGrulkPower(EntityViewBehaviour& view, std::function<void()> onGrulkPowerCreation,
                         std::function<void()> onGrulkPowerVisible) override;
    // Only while the HUD has a charge bar: the entity's bubble flies to it from its cell.
    void SpawnChargeBarVfx(const lib::rack::HexCellEntityPtr& entity);
    void SpawnLeaf(const lib::rack::HexCellEntityPtr& entity, int health) override;
    // The win celebration (not pooled): null when there is no template or factory.
    engine::GameObject* InstantiateGameWinCelebration();

    void BubbleHopperCelebrationAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) override;
    void CritterDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) override;
    static void MoveOnTrajectory(EntityViewBehaviour& view, Trajectory trajectory, engine::Vector3 startPos,
                                 engine::Vector3 endPos, float duration, const lib::curves::AnimationCurve& easing,
                                 std::function<void()> onComplete);
    // The critters' flight path: a line bent by smooth noise and dropped by the configured curve.
    static Trajectory CritterTrajectory(const VfxManagerConfiguration& config);
    void LinearDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) override;
    void AnimateRescueCharacter(EntityViewBehaviour& view, std::function<void()> onFinishedCallback) override;
    void AnimateCollectible(EntityViewBehaviour& view, std::function<void()> onFinishedCallback) override;
    void PlayReveal(Reveal reveal, engine::Vector3 position) override;
    int SpawnHiddenIdle(EntityViewBehaviour& view) override;
    void DespawnHiddenIdle(int handle) override;
    void DoRackPush(const lib::bubbleshooter::signals::VFXDataModel& data) override;

    lib::bubbleshooter::signals::VFXDataModel CreateVFXDataModel(engine::Vector2Int offsetCoordinates) const;
    lib::bubbleshooter::signals::VFXDataModel CreateVFXDataModel(const lib::rack::HexCellEntityPtr& entity,
                                                                 engine::Vector2Int offsetCoordinates) const;

    IChargeBarVfxTarget* GetChargeBarController() const;
    ICollectibleCounterTarget* GetTopBarView() const;

    // The seed a view's flights derive from its instance id: the remainder of 23 with its sign.
    static int TrajectorySeed(const engine::GameObject& view) { return view.InstanceId() % 23; }

private:
    // Returns a plain instance to its pool after the delay (game time); at once for a delay of 0.
    void ReturnAfter(GameObjectsPool<engine::Transform>& pool, engine::Transform& instance, float seconds);
    void OnHighlightResolved(const lib::bubbleshooter::signals::HighlightResolvedSignal& signal);
    void OnAimingCancelled();
    float Random(float min, float max) const;

    Services services_;
    bool subscribed_ = false;
    std::vector<lib::bubbleshooter::signals::VFXDataModel> highlightRequests_;  // reused between aims
    engine::Lifetime lifetime_;
    // The fog looks handed out, by handle; an effect taken again drops its older handle.
    std::unordered_map<int, VFXViewBehaviour*> hiddenIdle_;
    int nextHiddenIdle_ = 0;
};

}  // namespace kq::qb::bubbleshooter
