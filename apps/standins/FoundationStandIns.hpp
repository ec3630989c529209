#pragma once
// The app-foundation services the installers bind: asset bundles, localisation, audio,
// configuration and time windows, all built, and the stand-in of the bootstrap scene's manager,
// which a later part builds.
#include "apps/standins/StandIn.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/configuration/ABTestConfigsProvider.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/schedulables/SchedulablesInstaller.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"

namespace kq::standins {

using AssetBundleDownloadService = kq::lib::assetbundles::AssetBundleDownloadService;
using AssetBundleService = kq::lib::assetbundles::AssetBundleService;
using LocalisationService = kq::lib::localisation::LocalisationService;
using AudioManager = kq::lib::audio::AudioManager;
// Whoever asks for the configuration provider gets the A/B-aware one.
using ConfigsProvider = kq::lib::configuration::ConfigsProvider;
using ABTestConfigsProvider = kq::lib::configuration::ABTestConfigsProvider;
using ISchedulable = kq::lib::schedulables::ISchedulable;
using SchedulablesManager = kq::lib::schedulables::SchedulablesManager;
using SchedulablesInstaller = kq::lib::schedulables::SchedulablesInstaller;

// Stands in for the bootstrap scene's start-up manager.
class BootstrapSceneManager final : public StandIn<BootstrapSceneManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    BootstrapSceneManager() : StandIn("the bootstrap scene's start-up manager") {}
};

}  // namespace kq::standins
