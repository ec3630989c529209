#include "level/headless/PlatformContainerView.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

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
        spawnPointsLookedUp_ = true;
        if (engine::Transform* points = GetTransform().Find(CritterBabySpawnPointsName)) {
            for (int i = 0; i < points->ChildCount(); ++i) spawnPoints_.push_back(&points->GetChild(i));
        }
    }
    return spawnPoints_;
}

void PlatformContainerView::ConnectPositionToTransform(engine::Transform& target) {
    target_ = &target;
    targetAlive_ = target.Token();
    offset_ = target.Position() - GetTransform().Position();
}

void PlatformContainerView::DropTransformConnection() {
    target_ = nullptr;
    targetAlive_ = {};
}

void PlatformContainerView::LateUpdate() {
    if (!IsConnected()) return;
    GetTransform().SetPosition(target_->Position() - offset_);
}

}  // namespace kq::qb::bubbleshooter
