/*
 * Builds the board's scene objects once from the grid and then follows play through three signal
 * subscriptions. Initialize has to run before CreateRackViews, because it copies the configuration
 * that the placement and the borders are computed from. CreateRackViews stores the root in rack_,
 * and the borders, entity views and rack-end graphics then find their parent through Transform().
 * The rack position and last impact are kept in the static RackAnchors values, not in this object.
 */
#include "presentation/scene/RackViewManager.hpp"

#include <typeindex>
#include <unordered_set>

#include "foundation/engine/EngineExtensions.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/presentation/FadeOutGraphics.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/services/EntityViewPlacement.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/EntityViewSpawnGrulkPowerAddedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/physics2d/Collider2D.hpp"

namespace kq::lib::rack {

namespace signals = bubbleshooter::signals;

RackViewManager::RackViewManager(di::SignalBus& signalBus, qb::bubbleshooter::IRackPushEffect* rackPush,
                                 configuration::ConfigsProvider& configsProvider,
                                 const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                 qb::bubbleshooter::INamedTemplateFactory& assetFactory,
                                 qb::bubbleshooter::IEntityViewManager& entityViewManager,
                                 qb::bubbleshooter::IVfxPoolsCreator* vfxPools, IGridManager& gridManager,
                                 engine::SceneManager& scenes)
    : assetFactory_(assetFactory),
      entityViewManager_(entityViewManager),
      vfxPoolFactory_(vfxPools),
      vfxService_(rackPush),
      configsProvider_(configsProvider),
      configuration_(configuration),
      signalBus_(signalBus),
      gridManager_(gridManager),
      scenes_(scenes) {}

// Disposing here keeps the signal bus from calling handlers on a destroyed manager; after an
// explicit Dispose it does nothing.
RackViewManager::~RackViewManager() { Dispose(); }

void RackViewManager::Initialize() {
    // The copy is refreshed on every call, even when the subscriptions already exist. Later
    // changes to configuration_ are not seen until Initialize runs again.
    bubbleShooterConfiguration_ = configuration_;
    bubblePhysicsMaterial2D_ = BubblePhysicsMaterialName;
    // A second call must not subscribe again, or one signal would reach the same handler twice.
    if (subscribed_) return;
    signalBus_.Subscribe<signals::BubbleHitRackSignal>(this, &RackViewManager::OnBubbleHitRack);
    signalBus_.Subscribe<signals::GrulkPowerSpawnSignal>(this, &RackViewManager::OnGrulkPowerSpawn);
    signalBus_.Subscribe<signals::LevelCompleteLabelStateEnteredSignal>(this, &RackViewManager::HideRackEndGfx);
    subscribed_ = true;
}

void RackViewManager::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    signalBus_.TryUnsubscribe<signals::BubbleHitRackSignal>(this, &RackViewManager::OnBubbleHitRack);
    signalBus_.TryUnsubscribe<signals::GrulkPowerSpawnSignal>(this, &RackViewManager::OnGrulkPowerSpawn);
    signalBus_.TryUnsubscribe<signals::LevelCompleteLabelStateEnteredSignal>(this, &RackViewManager::HideRackEndGfx);
}

// Gives null while rack_ refers to no object, such as before CreateRackViews or after it refused
// the board.
engine::Transform* RackViewManager::Transform() const {
    engine::GameObject* rack = rack_.Get();
    return rack == nullptr ? nullptr : &rack->GetTransform();
}

void RackViewManager::CreateRackViews() {
    const int columns = gridManager_.Columns();
    const int rows = gridManager_.Rows();
    // The boot refuses such a board before it is built; one reaching here is not placed at all.
    if (const auto fault = RackAnchors::PlacementFault(bubbleShooterConfiguration_, columns, rows)) {
        engine::Log::Error("RackViewManager: " + *fault);
        return;
    }
    const RackDimensions dimensions = RackAnchors::PlaceRack(bubbleShooterConfiguration_, columns, rows);
    rackWidth_ = dimensions.RackWidth;
    rackHeight_ = dimensions.RackHeight;

    engine::GameObject& rack = scenes_.CreateObject("Rack");
    rack.GetTransform().SetPosition(RackPosition());
    // This must be set before the borders and views are made, since both take their parent from
    // Transform().
    rack_ = rack.Ref();

    CreateOrAdjustRackCollisionBorders();

    std::vector<HexCellEntityPtr> entities;
    // A set keeps one entry per tag class, so ten entities sharing a tag class ask for one kind of
    // pool. Entities without a tag add nothing here but still get a view.
    std::unordered_set<std::type_index> usedTags;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntities()) {
        if (const auto tag = entity->GetTagComponent()) usedTags.insert(std::type_index(typeid(*tag)));
        // The list is gathered first so that the pools can be made between reading the tags and
        // creating the first view.
        entities.push_back(entity);
    }
    if (vfxPoolFactory_ != nullptr) vfxPoolFactory_->CreatePools(usedTags);
    for (const HexCellEntityPtr& entity : entities) CreateEntityView(entity);
}

void RackViewManager::CreateOrAdjustRackCollisionBorders() {
    const auto borders = RackAnchors::Borders(bubbleShooterConfiguration_, gridManager_.Columns(), RackPosition());
    // This order must match the one RackAnchors::Borders returns, because names, sizes and
    // positions are paired with the objects by index. The list must not hold more than these three
    // entries.
    engine::ObjectRef<engine::GameObject>* objects[] = {&colliderTop_, &colliderLeft_, &colliderRight_};
    for (std::size_t i = 0; i < borders.size(); ++i) CreateOrUpdateCollider(*objects[i], borders[i].Name, borders[i].Size);
    for (std::size_t i = 0; i < borders.size(); ++i) {
        engine::Transform& border = objects[i]->Get()->GetTransform();
        // The parent is set before the local position, which is measured from the root. Sync
        // follows last, when size, parent and position are all final.
        border.SetParent(Transform(), true);
        border.SetLocalPosition({borders[i].LocalPosition.x, borders[i].LocalPosition.y, 0.0f});
        if (auto* collider = objects[i]->Get()->GetComponent<physics2d::BoxCollider2D>()) collider->Sync();
    }
}

// Reuses the object when the reference still has one, so a repeated build resizes the border
// rather than adding another. The name and the layer are applied only on creation; the size is
// written on both paths.
engine::GameObject& RackViewManager::CreateOrUpdateCollider(engine::ObjectRef<engine::GameObject>& existing,
                                                            const char* name, engine::Vector2 size) {
    engine::GameObject* object = existing.Get();
    if (object == nullptr) {
        object = &scenes_.CreateObject(name);
        object->AddComponent<physics2d::BoxCollider2D>();
        extensionmethods::EngineExtensions::ChangeLayer(*object, utils::LayerUtils::Layers::Borders, false);
        existing = object->Ref();
    }
    object->GetComponent<physics2d::BoxCollider2D>()->SetSize(size);
    return *object;
}

void RackViewManager::CreateRackEndGfx(const std::string& rackEndGfx) {
    if (rackEndGfx.empty()) return;
    // Before CreateRackViews this is null and the graphics are created without a rack parent, so
    // the root should exist first.
    engine::Transform* root = Transform();
    engine::GameObject* graphics =
        assetFactory_.Instantiate(rackEndGfx, engine::Vector3{}, engine::Quaternion::Identity(), root);
    if (graphics == nullptr) {
        engine::Log::Error("RackViewManager: rack end graphics \"" + rackEndGfx + "\" not found");
        return;
    }
    graphics->GetTransform().SetLocalPosition({});
    // Stored only after a successful creation, so a failed lookup keeps the earlier reference.
    // HideRackEndGfx works on this reference alone.
    rackEndGraphics_ = graphics->Ref();
}

// Serves both the first build and entities added later. Placement is separate from creation
// because it needs the grid and the rack root, which the view manager is not given here.
engine::Transform& RackViewManager::CreateEntityView(const HexCellEntityPtr& entity) {
    engine::Transform& view = entityViewManager_.CreateView(entity);
    qb::bubbleshooter::PlaceEntityView(view, *entity, gridManager_, Transform());
    return view;
}

void RackViewManager::GrulkPowerCreatedVfxTrigger(const std::vector<HexCellEntityPtr>& entities) {
    for (const HexCellEntityPtr& entity : entities) signalBus_.Fire(signals::EntityViewSpawnGrulkPowerAddedSignal{entity});
}

void RackViewManager::OnGrulkPowerSpawn(const signals::GrulkPowerSpawnSignal& signal) {
    GrulkPowerCreatedVfxTrigger(signal.Entities);
}

void RackViewManager::OnBubbleHitRack(const signals::BubbleHitRackSignal& signal) {
    const auto& waypoints = signal.Model.Waypoints;
    // A shot without a path neither moves the last impact nor starts a push.
    if (!waypoints || waypoints->empty()) return;
    // The impact is stored before the push starts, so code that reads LastRackImpact during the
    // push gets this shot's end point. It is stored even when there is no push service.
    SetLastRackImpact(waypoints->back());
    signals::VFXDataModel data;
    data.Position = waypoints->back();
    data.VfxType = signals::VFXType::None;
    if (vfxService_ != nullptr) vfxService_->DoRackPush(data);
}

void RackViewManager::HideRackEndGfx() {
    const auto loaded = configsProvider_.Get<qb::bubbleshooter::GameWonSequenceConfiguration>();
    // Without a loaded configuration, the duration comes from a default-constructed one, so the
    // fade has a length either way.
    const float duration = loaded ? loaded->RackEndFadeDuration() : qb::bubbleshooter::GameWonSequenceConfiguration{}.RackEndFadeDuration();
    engine::GameObject* graphics = rackEndGraphics_.Get();
    if (graphics == nullptr) return;
    qb::bubbleshooter::FadeOutGraphics(*graphics, duration);
}

}  // namespace kq::lib::rack
