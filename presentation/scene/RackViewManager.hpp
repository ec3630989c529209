#pragma once
// The drawn board: builds the scene root "Rack" at the rack anchor, the three collision borders
// (box colliders on the Borders layer: the ceiling and the two side walls), the effect pools for the
// kinds of entity on the board and one view per board entity under the root; attaches the game
// mode's rack-end graphics under the root. During play it keeps the last shot's end point as
// LastRackImpact and starts the rack push wave there, turns each character-power spawn into one
// EntityViewSpawnGrulkPowerAddedSignal per new bubble, and fades the rack-end graphics away when
// the level-complete label shows.
//
// A configuration that puts cell (0, 0) at or below world height 0 would give the side walls no
// height; such a board is not built (logged) and the level's boot fails before it gets here.
#include <string>

#include "board/RackAnchors.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IRackPushEffect.hpp"
#include "level/services/IRackViewManager.hpp"
#include "level/services/IVfxPoolsCreator.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::lib::bubbleshooter::signals {
struct BubbleHitRackSignal;
struct GrulkPowerSpawnSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::lib::rack {

class RackViewManager final : public qb::bubbleshooter::IRackViewManager, public di::IInitializable,
                              public di::IDisposable {
public:
    // The borders' shared physics material. The 2D physics has no materials: the name is kept as
    // the borders' handle and changes nothing in how they collide.
    static constexpr const char* BubblePhysicsMaterialName = "BubblePhysicsMaterial";

    using Inject = di::Deps<di::SignalBus&, qb::bubbleshooter::IRackPushEffect*, configuration::ConfigsProvider&,
                            const qb::bubbleshooter::BubbleShooterConfiguration&, qb::bubbleshooter::INamedTemplateFactory&,
                            qb::bubbleshooter::IEntityViewManager&, qb::bubbleshooter::IVfxPoolsCreator*, IGridManager&,
                            engine::SceneManager&>;
    using Interfaces = di::Interfaces<qb::bubbleshooter::IRackViewManager, di::IInitializable, di::IDisposable>;

    // Stores the services; nothing else. rackPush and vfxPools may be absent (no push, no pools).
    RackViewManager(di::SignalBus& signalBus, qb::bubbleshooter::IRackPushEffect* rackPush,
                    configuration::ConfigsProvider& configsProvider,
                    const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                    qb::bubbleshooter::INamedTemplateFactory& assetFactory,
                    qb::bubbleshooter::IEntityViewManager& entityViewManager, qb::bubbleshooter::IVfxPoolsCreator* vfxPools,
                    IGridManager& gridManager, engine::SceneManager& scenes);
    ~RackViewManager() override;
    RackViewManager(const RackViewManager&) = delete;
    RackViewManager& operator=(const RackViewManager&) = delete;

    // Subscribes, in this order: BubbleHitRackSignal, GrulkPowerSpawnSignal,
    // LevelCompleteLabelStateEnteredSignal.
    void Initialize() override;
    void Dispose() override;

    // Sizes and places the board, makes the root "Rack" at RackPosition, the borders, the effect
    // pools and one view per entity in the grid's order.
    void CreateRackViews() override;
    // The template under the root at its origin; an empty name gives none, an unknown one is logged.
    void CreateRackEndGfx(const std::string& rackEndGfx) override;
    engine::Transform& CreateEntityView(const HexCellEntityPtr& entity) override;
    // One EntityViewSpawnGrulkPowerAddedSignal per entity, in order.
    void GrulkPowerCreatedVfxTrigger(const std::vector<HexCellEntityPtr>& entities);
    // Fades the rack-end graphics' sprites to 0 over GameWonSequenceConfiguration's
    // RackEndFadeDuration and stops their particles; nothing without rack-end graphics.
    void HideRackEndGfx();

    float RackWidth() const override { return rackWidth_; }
    float RackHeight() const override { return rackHeight_; }
    void SetRackWidth(float width) { rackWidth_ = width; }
    void SetRackHeight(float height) { rackHeight_ = height; }
    engine::Transform* Transform() const override;
    engine::GameObject* RackEndGraphics() const override { return rackEndGraphics_.Get(); }

    // The process-wide rack anchors (they survive the scene).
    static engine::Vector3 RackPosition() { return RackAnchors::RackPosition; }
    static void SetRackPosition(engine::Vector3 position) { RackAnchors::RackPosition = position; }
    static engine::Vector3 LastRackImpact() { return RackAnchors::LastRackImpact; }
    static void SetLastRackImpact(engine::Vector3 position) { RackAnchors::LastRackImpact = position; }

    // The three borders; null before the first CreateRackViews.
    engine::GameObject* ColliderTop() const { return colliderTop_.Get(); }
    engine::GameObject* ColliderLeft() const { return colliderLeft_.Get(); }
    engine::GameObject* ColliderRight() const { return colliderRight_.Get(); }

private:
    void OnBubbleHitRack(const bubbleshooter::signals::BubbleHitRackSignal& signal);
    void OnGrulkPowerSpawn(const bubbleshooter::signals::GrulkPowerSpawnSignal& signal);
    void CreateOrAdjustRackCollisionBorders();
    engine::GameObject& CreateOrUpdateCollider(engine::ObjectRef<engine::GameObject>& existing, const char* name,
                                               engine::Vector2 size);

    qb::bubbleshooter::BubbleShooterConfiguration bubbleShooterConfiguration_;
    std::string bubblePhysicsMaterial2D_;
    engine::ObjectRef<engine::GameObject> rack_;
    engine::ObjectRef<engine::GameObject> rackEndGraphics_;
    engine::ObjectRef<engine::GameObject> colliderTop_;
    engine::ObjectRef<engine::GameObject> colliderLeft_;
    engine::ObjectRef<engine::GameObject> colliderRight_;
    float rackWidth_ = 0.0f;
    float rackHeight_ = 0.0f;
    qb::bubbleshooter::INamedTemplateFactory& assetFactory_;
    qb::bubbleshooter::IEntityViewManager& entityViewManager_;
    qb::bubbleshooter::IVfxPoolsCreator* vfxPoolFactory_;
    qb::bubbleshooter::IRackPushEffect* vfxService_;
    configuration::ConfigsProvider& configsProvider_;
    const qb::bubbleshooter::BubbleShooterConfiguration& configuration_;
    di::SignalBus& signalBus_;
    IGridManager& gridManager_;
    engine::SceneManager& scenes_;
    bool subscribed_ = false;
};

}  // namespace kq::lib::rack
