#pragma once
// The metagame scene's two services that are not screens. MetagameSceneManager lends the scene's
// bus to the project-wide audio service for as long as the scene lives (the village music follows
// the metagame states); MetagameRefreshService restarts the game from the bootstrap scene when the
// player comes back after more than `applicationReloadTime` seconds in the background. Both are
// made and disposed with the metagame scene's context, so a return while a level is played never
// reloads.
#include <memory>

#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/SceneManager.hpp"

namespace qb::ui::metagame {

class MetagameSceneManager final : public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, kq::lib::audio::AudioManager&>;
    MetagameSceneManager(di::SignalBus& signalBus, kq::lib::audio::AudioManager& audioManager);
    ~MetagameSceneManager() override;
    MetagameSceneManager(const MetagameSceneManager&) = delete;
    MetagameSceneManager& operator=(const MetagameSceneManager&) = delete;

    void Dispose() override;

private:
    di::SignalBus& signalBus_;
    kq::lib::audio::AudioManager& audioManager_;
    bool subscribed_ = true;
};

class MetagameRefreshService final : public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, kq::lib::configuration::ConfigsProvider*, engine::SceneManager&>;
    // Without a provider (or without the remote record) the threshold is 0: every return reloads.
    MetagameRefreshService(di::SignalBus& signalBus, kq::lib::configuration::ConfigsProvider* configsProvider,
                           engine::SceneManager& scenes);
    ~MetagameRefreshService() override;
    MetagameRefreshService(const MetagameRefreshService&) = delete;
    MetagameRefreshService& operator=(const MetagameRefreshService&) = delete;

    void Dispose() override;
    int ApplicationReloadTime() const { return metagameConfiguration_.ApplicationReloadTime(); }

private:
    void OnApplicationReturnedFromBackground(const kq::lib::AppReturnedFromBackgroundSignal& signal);

    di::SignalBus& signalBus_;
    engine::SceneManager& scenes_;
    kq::qb::playfab::MetagameConfiguration metagameConfiguration_;
};

}  // namespace qb::ui::metagame
