#pragma once
// What the metagame's 3D world reads of the features around it: the chapter platform behind the
// Village panel, the event platform behind the Challenges panel and the running collection event.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CollectibleType.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Transform.hpp"
#include "ui/metagame/IChaptersService.hpp"

namespace qb::ui::metagame {

using CollectibleKind = kq::qb::bubbleshooter::CollectibleType;

// Where a chapter platform keeps its character.
class IChapterPlatformGrulkViewContainer {
public:
    virtual ~IChapterPlatformGrulkViewContainer() = default;
    virtual void PlayGrulkIntroAnimation() = 0;
    virtual void HideGrulk() = 0;
};

// A chapter's platform (a component on the platform template's root).
class IChapterPlatformView {
public:
    virtual ~IChapterPlatformView() = default;
    // Where the camera stands to show the platform; null: the scene part's own place.
    virtual engine::Transform* CameraPosition() = 0;
    // Places the chapter's character on the platform.
    virtual void Initialize(const ChapterProgressionConfiguration& configuration,
                            kq::qb::bubbleshooter::GrulkCharacter character) = 0;
    // The unlock intro; `onEnded` runs once when it has played.
    virtual void PlayChapterUnlockIntroAnimation(std::function<void()> onEnded) = 0;
    // The outro of a replaced platform: the platform removes itself at its end.
    virtual void PlayChapterUnlockOutroAnimation() = 0;
    virtual void PrepareForChapterUnlockTransition() = 0;
    virtual IChapterPlatformGrulkViewContainer* GrulkViewContainer() = 0;
    // The platform's object, for what is placed under it.
    virtual engine::Transform& PlatformTransform() = 0;
};

// The Challenges part's platform (a component on its template's root).
class IEventPlatformView {
public:
    virtual ~IEventPlatformView() = default;
    // Where the event's character model goes; null: the platform's own object.
    virtual engine::Transform* GrulkContainer() = 0;
    virtual engine::Transform* CameraPosition() = 0;
    virtual engine::Transform& PlatformTransform() = 0;
};

// A collection event's data as the world reads it: its collectible and its rewards in order.
struct CollectionEventReward {
    std::string itemId;
    int price = 0;
};
class ICollectionEventData {
public:
    virtual ~ICollectionEventData() = default;
    virtual CollectibleKind CollectibleType() const = 0;
    virtual const std::vector<CollectionEventReward>& Rewards() const = 0;
    virtual int CurrentRewardIndex() const = 0;
    virtual int CollectiblesCount() const = 0;
    virtual bool HasReachedFunnelEnd() const = 0;
    // The player-prefs key under which the event's announcement is remembered (from the event's
    // settings); empty when it has none, and then it is never announced.
    virtual std::string PopupNotificationId() const { return {}; }
};

// The events' presentation settings: the Challenges part's platform per collectible type.
struct CollectionEventUiEntry {
    CollectibleKind collectibleType = CollectibleKind::Cupcake;
    std::string MetagamePlatformPrefab;
};
QB_JSON_RECORD(CollectionEventUiEntry, collectibleType, MetagamePlatformPrefab)

struct CollectionEventsUiConfiguration : kq::lib::configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.QB.UI.CollectionEventsUiConfiguration";
    std::vector<CollectionEventUiEntry> configurations;

    // The entry of the type, or null when none is authored.
    const CollectionEventUiEntry* GetConfiguration(CollectibleKind type) const {
        for (const auto& entry : configurations)
            if (entry.collectibleType == type) return &entry;
        return nullptr;
    }
    static void Register(kq::lib::registry::ClassRegistry& registry) {
        kq::lib::configuration::RegisterConfiguration<CollectionEventsUiConfiguration>(registry, FullName);
    }
};
QB_JSON_RECORD(CollectionEventsUiConfiguration, configurations)

}  // namespace qb::ui::metagame
