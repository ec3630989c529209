/*
 * Manages the platform's named nodes, the character's shadow and the optional following of another
 * transform. Awake fills in links that are still null and switches the shadow off; RefreshShadows
 * then poses the projector from the light and the character root whenever it is called. LateUpdate
 * moves the platform while a connection is live, and scene unload or destruction cuts it.
 */
#include "level/headless/PlatformContainerView.hpp"

#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

// Searching first makes repeated calls return the same node; a new one is parented here and placed
// at the platform's origin.
engine::Transform& PlatformContainerView::ChildOrNew(const char* name) {
    engine::Transform& own = GetTransform();
    if (engine::Transform* child = own.Find(name)) return *child;
    engine::Transform& made = GetGameObject().Manager().CreateObject(name, own).GetTransform();
    made.SetLocalPosition({});
    return made;
}

engine::Transform& PlatformContainerView::CharacterRoot() { return ChildOrNew(CharacterRootName); }

engine::Transform& PlatformContainerView::EndLevelCelebrationContainer() {
    return ChildOrNew(EndLevelCelebrationContainerName);
}

const std::vector<engine::Transform*>& PlatformContainerView::CritterBabySpawnPoints() {
    if (!spawnPointsLookedUp_) {
        // Set before the search, so a template without the node is searched once and the list
        // stays empty. Children added later are not picked up.
        spawnPointsLookedUp_ = true;
        if (engine::Transform* points = GetTransform().Find(CritterBabySpawnPointsName)) {
            for (int i = 0; i < points->ChildCount(); ++i) spawnPoints_.push_back(&points->GetChild(i));
        }
    }
    return spawnPoints_;
}

void PlatformContainerView::ConnectPositionToTransform(engine::Transform& target) {
    target_ = &target;
    // The token lets IsConnected detect a destroyed target without touching the raw pointer.
    targetAlive_ = target.Token();
    // With the target at y 5 and the platform at y 2 the offset is 3; when the target reaches y 9,
    // LateUpdate puts the platform at 6.
    offset_ = target.Position() - GetTransform().Position();
}

void PlatformContainerView::DropTransformConnection() {
    target_ = nullptr;
    targetAlive_ = {};
}

void PlatformContainerView::Awake() {
    if (shadowProjector == nullptr) {
        if (engine::Transform* child = GetTransform().Find(ShadowProjectorName)) {
            shadowProjector = child->GetGameObject().GetComponent<render::ShadowProjector>();
        }
    }
    if (directionnalLight == nullptr) directionnalLight = GetTransform().Find(DirectionalLightName);
    // Runs after both lookups, because it switches and poses the projector they may have found.
    ToggleGrulkShadow(false);
}

void PlatformContainerView::Construct(di::SignalBus& signalBus) {
    // A bus without scene switches (a test's own) has no unload to announce.
    if (!signalBus.IsDeclared<lib::scenes::UnloadSceneStartSignal>()) return;
    // The level bus ends with the scene; the token keeps a destroyed view from being called before.
    signalBus.Subscribe<lib::scenes::UnloadSceneStartSignal>(this, [this, alive = Token()] {
        if (alive.Alive()) OnSceneToBeUnloaded();
    });
}

void PlatformContainerView::ToggleGrulkShadow(bool enabled) {
    grulkShadowEnabled_ = enabled;
    if (shadowProjector != nullptr) shadowProjector->SetEnabled(enabled);
    RefreshShadows();
}

void PlatformContainerView::RefreshShadows() {
    // Counted even when there is no projector to refresh.
    ++shadowRefreshes_;
    if (shadowProjector == nullptr) return;
    shadowProjector->MarkDirty();
    shadowProjector->SetShadowColor(dynamicShadowColor);
    const engine::Vector3 forward =
        directionnalLight != nullptr ? directionnalLight->Rotation().Forward() : engine::Vector3{0.0f, -1.0f, 0.0f};
    engine::Transform& projector = shadowProjector->GetTransform();
    engine::Transform& root = CharacterRoot();
    projector.SetRotation(directionnalLight != nullptr ? directionnalLight->Rotation()
                                                       : engine::Quaternion::LookRotation(forward, engine::Vector3::Forward()));
    // With the root at the origin and no light, forward is (0, -1, 0), so the projector sits at y
    // 1.5 + 2.0 = 3.5.
    projector.SetPosition(root.Position() + engine::Vector3::Up() * 1.5f - forward * 2.0f);
    shadowProjector->SetReceiver(&root);
}

void PlatformContainerView::OnSceneToBeUnloaded() {
    DropTransformConnection();
    shadowProjector = nullptr;
}

void PlatformContainerView::LateUpdate() {
    if (!IsConnected()) return;
    GetTransform().SetPosition(target_->Position() - offset_);
}

}  // namespace kq::qb::bubbleshooter
