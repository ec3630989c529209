#pragma once
// The parts of the metagame world, one per main-screen panel, and the camera rig that shows them.
// Each part is a component on its template's root; the environment makes them at the origin and
// hands each the panel type it belongs to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/inventory/InventoryService.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"

namespace kq::lib::schedulables {
class SchedulablesManager;
}

namespace qb::ui::metagame {

using kq::qb::bubbleshooter::INamedTemplateFactory;

// The rig: a target that the environment moves and the camera under it.
class MetagameCameraRigView final : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> cameraTarget;
    engine::ObjectRef<engine::Transform> cameraTransform;

    engine::Transform* CameraTarget() const { return cameraTarget.Get(); }
    engine::Transform* CameraTransform() const { return cameraTransform.Get(); }
    // The target takes the transform's position and rotation.
    void AlignWithTransform(const engine::Transform& transform);
    // The camera takes the target's position and rotation.
    void AlignWithTarget();
};

class BaseEnvironmentSceneController : public engine::Component {
public:
    // Where the camera stands for this part; empty: the part's own object.
    engine::ObjectRef<engine::Transform> cameraPosition;

    virtual engine::Transform& CameraPosition();
    virtual void Initialize(const std::string& canvasType) { canvasType_ = canvasType; }
    const std::string& CanvasType() const { return canvasType_; }

protected:
    engine::Transform& OwnCameraPosition();

private:
    std::string canvasType_;
};

// A part of static scenery: its transition object, made without injection, under the part.
class StaticEnvironmentSceneController : public BaseEnvironmentSceneController {
public:
    std::string transitionPrefab;
    engine::Vector3 transitionInstancePosition{};

    using InjectMembers = di::Deps<INamedTemplateFactory*>;
    void Construct(INamedTemplateFactory* templates) { templates_ = templates; }
    void Initialize(const std::string& canvasType) override;

protected:
    INamedTemplateFactory* templates_ = nullptr;
};

class ShopSceneController final : public StaticEnvironmentSceneController {};
class TeamSceneController final : public StaticEnvironmentSceneController {};

// The collection's part: a backdrop that scrolls with the collection list.
class CollectionSceneController final : public BaseEnvironmentSceneController {
public:
    static constexpr const char* kScrollingRootName = "ScrollingRoot";

    std::string transitionPrefab;
    std::string backgroundTilePrefab;
    engine::Vector3 transitionInstancePosition{};
    engine::Vector3 rootPosition{};
    engine::Vector2 verticalPositionRange{};  // x: at the top of the list, y: at the bottom
    float verticalPositionSmoothTime = 0.1f;

    using InjectMembers = di::Deps<di::SignalBus*, INamedTemplateFactory*>;
    void Construct(di::SignalBus* signalBus, INamedTemplateFactory* templates);
    void Initialize(const std::string& canvasType) override;

    float VerticalPosition() const { return verticalPosition_; }
    engine::Transform* ScrollingRoot() const { return scrollingRoot_.Get(); }
    // The backdrop's height for a list position (1 top, 0 bottom), not clamped.
    float TargetHeight() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnScrolled(const UpdateGrulkCollectionScrollRectSignal& signal) { verticalPosition_ = signal.VerticalPosition(); }
    void ApplyPosition(bool instant, float deltaTime);

    di::SignalBus* signalBus_ = nullptr;
    INamedTemplateFactory* templates_ = nullptr;
    engine::ObjectRef<engine::Transform> scrollingRoot_;
    float verticalPosition_ = 1.0f;
    float velocity_ = 0.0f;
};

// The Village's part: the platform of the chapter the player is in.
class ChapterSceneController final : public BaseEnvironmentSceneController {
public:
    using InjectMembers = di::Deps<IChaptersService*, INamedTemplateFactory*, kq::qb::level::LevelSelectionService*,
                            kq::qb::level::PlayerProgressService*>;
    void Construct(IChaptersService* chaptersService, INamedTemplateFactory* templates,
                   kq::qb::level::LevelSelectionService* levelSelectionService,
                   kq::qb::level::IFunnelProgressProvider* playerProgressService);

    // What a test gives in place of the level selection: the sequence being played now.
    void UseCurrentProgressProvider(std::function<const kq::qb::level::IFunnelProgressProvider*()> current) {
        currentProvider_ = std::move(current);
    }

    void Initialize(const std::string& canvasType) override;
    engine::Transform& CameraPosition() override;

    // The level whose chapter the Village shows when the metagame opens.
    int InitialLevel() const;
    void UpdateView(int level);
    // Replaces the platform by the one of `level` with the unlock animations.
    void TriggerChapterUnlockTransition(int level);

    IChapterPlatformView* ChapterPlatformView() const { return platform_; }
    // Raised with the platform shown (null when none could be made).
    std::vector<std::function<void(IChapterPlatformView*)>> OnChapterPlatformViewUpdated;

private:
    IChapterPlatformView* SpawnPlatform(int level, const ChapterProgressionConfiguration** chapter);
    void RaiseUpdated(IChapterPlatformView* platform);

    IChaptersService* chaptersService_ = nullptr;
    INamedTemplateFactory* templates_ = nullptr;
    std::function<const kq::qb::level::IFunnelProgressProvider*()> currentProvider_;
    kq::qb::level::IFunnelProgressProvider* playerProgressService_ = nullptr;
    IChapterPlatformView* platform_ = nullptr;
    engine::ObjectRef<engine::Transform> platformObject_;
};

// The items a catalogue item grants, or none when the item is not in the catalogue or grants
// nothing.
using RewardsOfItem = std::function<std::optional<kq::qb::playfab::GachaItemList>(const std::string& itemId)>;
// The character of the last reward, walking from the end, whose item grants a character item.
std::optional<kq::qb::bubbleshooter::GrulkCharacter> LastRewardCharacter(const std::vector<CollectionEventReward>& rewards,
                                                                        const RewardsOfItem& rewardsOf);

// The Challenges part: the running (or teased) collection event's platform with its best
// reward's character.
class EventSceneController final : public BaseEnvironmentSceneController {
public:
    using InjectMembers = di::Deps<kq::lib::configuration::ConfigsProvider*, kq::lib::schedulables::SchedulablesManager*,
                            INamedTemplateFactory*, kq::qb::playfab::InventoryService*, IGrulksCollectionService*,
                            di::SignalBus*>;
    void Construct(kq::lib::configuration::ConfigsProvider* configsProvider,
                   kq::lib::schedulables::SchedulablesManager* schedulablesManager, INamedTemplateFactory* templates,
                   kq::qb::playfab::InventoryService* inventoryService, IGrulksCollectionService* grulksCollectionService,
                   di::SignalBus* signalBus);
    // What a test gives in place of the schedules, the settings and the catalogue.
    void UseSources(std::function<std::shared_ptr<ICollectionEventData>()> activeEvent,
                    std::shared_ptr<const CollectionEventsUiConfiguration> configuration, RewardsOfItem rewardsOf);

    void Initialize(const std::string& canvasType) override;
    engine::Transform& CameraPosition() override;
    IEventPlatformView* EventPlatformView() const { return platform_; }
    engine::GameObject* GrulkModel() const { return grulkModel_.Get(); }

private:
    void CreatePlatform(const ICollectionEventData* collectionEvent);

    kq::lib::configuration::ConfigsProvider* configsProvider_ = nullptr;
    kq::lib::schedulables::SchedulablesManager* schedulablesManager_ = nullptr;
    INamedTemplateFactory* templates_ = nullptr;
    IGrulksCollectionService* grulksCollectionService_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    std::function<std::shared_ptr<ICollectionEventData>()> activeEvent_;
    std::shared_ptr<const CollectionEventsUiConfiguration> configuration_;
    RewardsOfItem rewardsOf_;
    IEventPlatformView* platform_ = nullptr;
    engine::ObjectRef<engine::GameObject> platformObject_;
    engine::ObjectRef<engine::GameObject> grulkModel_;
};

}  // namespace qb::ui::metagame
