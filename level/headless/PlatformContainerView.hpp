#pragma once
// The level platform's view: the character root (where the character stands), the critter babies'
// spawn points and the node holding the end-of-level celebration objects. Nodes the template does
// not name are made on first use ("CharacterRoot", "EndLevelCelebrationContainer"; the spawn points
// are the children of "CritterBabySpawnPoints"). It can follow another transform, keeping the
// offset they had when the connection was made. Shadows are recorded, not drawn.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

class PlatformContainerView final : public engine::Component {
public:
    static constexpr const char* CharacterRootName = "CharacterRoot";
    static constexpr const char* CritterBabySpawnPointsName = "CritterBabySpawnPoints";
    static constexpr const char* EndLevelCelebrationContainerName = "EndLevelCelebrationContainer";

    engine::Transform& CharacterRoot();
    const std::vector<engine::Transform*>& CritterBabySpawnPoints();
    engine::Transform& EndLevelCelebrationContainer();

    // From now on, every frame (in the late hook, after the animation and the tweens have moved
    // the target), the platform stands at target's position minus today's offset.
    void ConnectPositionToTransform(engine::Transform& target);
    // Stops following; the platform stays where it is.
    void DropTransformConnection();
    bool IsConnected() const { return target_ != nullptr && targetAlive_.Alive(); }

    void RefreshShadows() { ++shadowRefreshes_; }
    void ToggleGrulkShadow(bool enabled) {
        grulkShadowEnabled_ = enabled;
        RefreshShadows();
    }
    bool GrulkShadowEnabled() const { return grulkShadowEnabled_; }
    int ShadowRefreshes() const { return shadowRefreshes_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override { DropTransformConnection(); }

private:
    engine::Transform& ChildOrNew(const char* name);

    std::vector<engine::Transform*> spawnPoints_;
    bool spawnPointsLookedUp_ = false;
    engine::Transform* target_ = nullptr;
    engine::LifetimeToken targetAlive_;
    engine::Vector3 offset_{};
    bool grulkShadowEnabled_ = false;
    int shadowRefreshes_ = 0;
};

}  // namespace kq::qb::bubbleshooter
