#pragma once
// Stand-ins of app-foundation services that later parts build: asset bundles,
// localisation, audio, configuration, time windows and the bootstrap scene's manager.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

// Stands in for the asset-bundle download of the first start-up step.
class AssetBundleDownloadService final : public StandIn<AssetBundleDownloadService>,
                                         public StandInInitItem,
                                         public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    AssetBundleDownloadService() : StandIn("the asset-bundle download of the first start-up step") {}
};

// Stands in for the asset-bundle loader of the second start-up step.
class AssetBundleService final : public StandIn<AssetBundleService>,
                                 public StandInInitItem,
                                 public StandInResetItem,
                                 public startup::IOrderedReinitItem {
public:
    using Interfaces =
        di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem, startup::IOrderedReinitItem>;
    AssetBundleService() : StandIn("the asset-bundle loader of the second start-up step") {}
};

// Stands in for the localisation service (a start-up, reset and re-init item).
class LocalisationService final : public StandIn<LocalisationService>,
                                  public StandInInitItem,
                                  public StandInResetItem,
                                  public startup::IOrderedReinitItem {
public:
    using Interfaces =
        di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem, startup::IOrderedReinitItem>;
    LocalisationService() : StandIn("the localisation service (a start-up, reset and re-init item)") {}
};

// Stands in for the audio manager (a start-up, reset and re-init item ticked every frame).
class AudioManager final : public StandIn<AudioManager>,
                           public StandInInitItem,
                           public StandInResetItem,
                           public startup::IOrderedReinitItem,
                           public StandInTickable {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, di::ITickable>;
    AudioManager() : StandIn("the audio manager (a start-up, reset and re-init item ticked every frame)") {}
};

// The contract of the configuration provider; the project serves it with the A/B-aware one.
class ConfigsProvider {
public:
    virtual ~ConfigsProvider() = default;
};

// Stands in for the A/B-aware configuration provider, served under both provider contracts.
class ABTestConfigsProvider final : public StandIn<ABTestConfigsProvider>, public ConfigsProvider {
public:
    using Interfaces = di::Interfaces<ConfigsProvider>;
    ABTestConfigsProvider() : StandIn("the A/B-aware configuration provider, served under both provider contracts") {}
};

// The contract of a time window of the schedules (challenge, collection event, scheduled offer).
class ISchedulable {
public:
    virtual ~ISchedulable() = default;
};

// Stands in for the time-window manager, root of the schedules sub-container, ticked every frame.
class SchedulablesManager final : public StandIn<SchedulablesManager>, public StandInTickable {
public:
    using Interfaces = di::Interfaces<di::ITickable>;
    SchedulablesManager()
        : StandIn("the time-window manager, root of the schedules sub-container, ticked every frame") {}
};

}  // namespace kq::standins
