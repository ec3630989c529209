#pragma once
// The platform beside the launcher and the character standing on it. When the level's ordered
// start-up completes it instantiates the platform template at PlatformPosition, raised by the
// height of the grid's extra rows (HexCellSize.y x 0.75 x MaxAdditionalRows), and puts the chosen
// character on it. Without a template factory or template the platform is a bare object with its
// view (logged), so a headless level still has somewhere to put the character and the clock.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/PlatformContainerView.hpp"
#include "level/hopper/IHopperView.hpp"
#include "level/services/IPlatformManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::lib::startup {
class OrderedInitStatusSignal;
}

namespace kq::qb::bubbleshooter {

class PlatformManager final : public IPlatformManager, public di::IInitializable {
public:
    using Inject = di::Deps<INamedTemplateFactory*, const BubbleShooterConfiguration&, di::SignalBus&, GrulkManager*,
                            ICameraRigTransform*, engine::SceneManager&>;
    using Interfaces = di::Interfaces<IPlatformManager, di::IInitializable>;

    PlatformManager(INamedTemplateFactory* templates, const BubbleShooterConfiguration& config,
                    di::SignalBus& signalBus, GrulkManager* grulkManager, ICameraRigTransform* cameraRig,
                    engine::SceneManager& scenes);
    ~PlatformManager() override;
    PlatformManager(const PlatformManager&) = delete;
    PlatformManager& operator=(const PlatformManager&) = delete;

    // Waits for the completion of the ordered start-up.
    void Initialize() override;
    // Removes the start-up subscription and destroys the platform when it exists.
    void Disable();

    // Parents the object under the character root at the local position, keeping its local scale.
    void AddToPlatform(engine::GameObject& object, engine::Vector3 localPosition);
    // Parents the object under the spawn point of that index with its local place kept; an index
    // without a spawn point is logged and ignored.
    void AddCritterToPlatform(engine::GameObject& object, int index);
    void ToggleShadow(bool enabled) override;
    void AttachPlatformToCameraRig() override;
    void DetachPlatform();
    // Null before the platform exists.
    engine::Transform* EndLevelCelebrationContainer() const;
    bubbleshooter::PlatformContainerView* PlatformContainerView() const { return platformContainerView_.Get(); }

    // Creates the platform and the character (what the start-up's completion does).
    void Init();

private:
    void OnOrderedInitStatus(const lib::startup::OrderedInitStatusSignal& signal);

    INamedTemplateFactory* templates_;
    const BubbleShooterConfiguration& config_;
    di::SignalBus& signalBus_;
    GrulkManager* grulkManager_;
    ICameraRigTransform* cameraRig_;
    engine::SceneManager& scenes_;
    engine::ObjectRef<bubbleshooter::PlatformContainerView> platformContainerView_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
