/*
 * Ties two behaviours to the lifetime of the objects that carry them. One subscribes the audio
 * service to a signal bus when it is built and takes that subscription back once. The other copies
 * a time limit from the configuration, listens for the return from the background and loads the
 * bootstrap scene when the stay was longer than the limit. Both destructors go through Dispose, so
 * cleaning up early and cleaning up at destruction take the same path.
 */
#include "ui/metagame/MetagameSceneServices.hpp"

#include <chrono>
#include <string>

#include "foundation/scenes/SceneIndex.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::metagame {

MetagameSceneManager::MetagameSceneManager(di::SignalBus& signalBus, kq::lib::audio::AudioManager& audioManager)
    : signalBus_(signalBus), audioManager_(audioManager) {
    audioManager_.SubscribeToMetagameSignals(signalBus_);
}

MetagameSceneManager::~MetagameSceneManager() { Dispose(); }

void MetagameSceneManager::Dispose() {
    // Dispose can run twice, once by an explicit call and again from the destructor; the flag lets
    // the audio service be unsubscribed a single time.
    if (!subscribed_) return;
    subscribed_ = false;
    audioManager_.UnsubscribeFromMetagameSignals(signalBus_);
}

MetagameRefreshService::MetagameRefreshService(di::SignalBus& signalBus,
                                               kq::lib::configuration::ConfigsProvider* configsProvider,
                                               engine::SceneManager& scenes)
    : signalBus_(signalBus), scenes_(scenes) {
    // The record is copied here, so a configuration that changes later does not move the limit of
    // this object.
    if (configsProvider != nullptr) {
        if (auto configuration = configsProvider->Get<kq::qb::playfab::MetagameConfiguration>())
            metagameConfiguration_ = *configuration;
    }
    signalBus_.Subscribe<kq::lib::AppReturnedFromBackgroundSignal>(
        this, &MetagameRefreshService::OnApplicationReturnedFromBackground);
}

MetagameRefreshService::~MetagameRefreshService() { Dispose(); }

void MetagameRefreshService::Dispose() {
    signalBus_.TryUnsubscribe<kq::lib::AppReturnedFromBackgroundSignal>(
        this, &MetagameRefreshService::OnApplicationReturnedFromBackground);
}

void MetagameRefreshService::OnApplicationReturnedFromBackground(const kq::lib::AppReturnedFromBackgroundSignal& signal) {
    const double seconds = std::chrono::duration<double>(signal.TimeInBackground).count();
    // The limit itself still counts as a short stay: with a limit of 600, 600.0 s returns here and
    // 600.5 s goes on to the reload.
    if (seconds <= static_cast<double>(metagameConfiguration_.ApplicationReloadTime())) return;
    engine::Log::Info("Back after " + std::to_string(seconds) + " s in the background: restarting from the bootstrap scene");
    // Straight through the engine, without the scene service's loading-screen transition.
    scenes_.LoadScene(static_cast<int>(kq::lib::scenes::SceneIndex::bootstrap), engine::LoadSceneMode::Single);
}

}  // namespace qb::ui::metagame
