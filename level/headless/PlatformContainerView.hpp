#pragma once
// The level platform's view: the character root (where the character stands), the critter babies'
// spawn points and the node holding the end-of-level celebration objects. Nodes the template does
// not name are made on first use ("CharacterRoot", "EndLevelCelebrationContainer"; the spawn points
// are the children of "CritterBabySpawnPoints"). It can follow another transform, keeping the
// offset they had when the connection was made. The character's shadow is a projector
// (shadowProjector, "ShadowProjector" child by default) posed along the scene light
// (directionnalLight, "DirectionalLight" child by default; none: straight down) 1.5 above and 2
// back along the light from the character root, drawn in dynamicShadowColor under the root while
// switched on. It starts switched off. When the scene starts unloading it stops following and
// forgets its projector.
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/ShadowProjector.hpp"

namespace kq::qb::bubbleshooter {

class PlatformContainerView final : public engine::Component {
public:
    static constexpr const char* CharacterRootName = "CharacterRoot";
    static constexpr const char* CritterBabySpawnPointsName = "CritterBabySpawnPoints";
    static constexpr const char* EndLevelCelebrationContainerName = "EndLevelCelebrationContainer";
    static constexpr const char* ShadowProjectorName = "ShadowProjector";
    static constexpr const char* DirectionalLightName = "DirectionalLight";

    using InjectMembers = di::Deps<di::SignalBus&>;
    // Listens to the scene's unload start through the level bus.
    void Construct(di::SignalBus& signalBus);

    render::ShadowProjector* shadowProjector = nullptr;
    engine::Transform* directionnalLight = nullptr;
    engine::Color dynamicShadowColor{0.0f, 0.0f, 0.0f, 0.45f};

    engine::Transform& CharacterRoot();
    const std::vector<engine::Transform*>& CritterBabySpawnPoints();
    engine::Transform& EndLevelCelebrationContainer();

    // From now on, every frame (in the late hook, after the animation and the tweens have moved
    // the target), the platform stands at target's position minus today's offset.
    void ConnectPositionToTransform(engine::Transform& target);
    // Stops following; the platform stays where it is.
    void DropTransformConnection();
    bool IsConnected() const { return target_ != nullptr && targetAlive_.Alive(); }

    // Marks the projector's casters dirty, gives it the shadow colour and poses it along the light.
    void RefreshShadows();
    // Switches the projector on or off, then refreshes it.
    void ToggleGrulkShadow(bool enabled);
    void OnSceneToBeUnloaded();
    bool GrulkShadowEnabled() const { return grulkShadowEnabled_; }
    int ShadowRefreshes() const { return shadowRefreshes_; }

protected:
    void Awake() override;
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
