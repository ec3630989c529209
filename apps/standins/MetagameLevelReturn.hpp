#pragma once
// Until the main screen exists, the metagame plays the main sequence's current level again: when
// the metagame machine asks for the main screen (after its resend of a kept level result), and the
// switch into the metagame has uncovered the screen, the progress provider becomes the main
// sequence and the level scene is loaded (a switch asked for before is dropped).
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace kq::standins {

class MetagameLevelReturn final : public di::ITickable {
public:
    using Interfaces = di::Interfaces<di::ITickable>;
    using Inject = di::Deps<di::SignalBus&, lib::scenes::SceneService&, lib::scenes::ILoadingScreen&,
                            qb::level::LevelSelectionService&, qb::level::PlayerProgressService&>;
    MetagameLevelReturn(di::SignalBus& signalBus, lib::scenes::SceneService& scenes,
                        lib::scenes::ILoadingScreen& loadingScreen, qb::level::LevelSelectionService& selection,
                        qb::level::PlayerProgressService& progress)
        : signalBus_(signalBus), scenes_(scenes), loadingScreen_(loadingScreen), selection_(selection), progress_(progress) {
        signalBus_.Subscribe<::qb::ui::metagame::LoadMainMetagameScreenSignal>(this, &MetagameLevelReturn::OnMainScreenAsked);
    }
    ~MetagameLevelReturn() override {
        signalBus_.TryUnsubscribe<::qb::ui::metagame::LoadMainMetagameScreenSignal>(this,
                                                                                   &MetagameLevelReturn::OnMainScreenAsked);
    }
    MetagameLevelReturn(const MetagameLevelReturn&) = delete;
    MetagameLevelReturn& operator=(const MetagameLevelReturn&) = delete;

    // Off for runs that use the metagame scene as a plain scene to switch to.
    static inline bool enabled = true;
    // Turns it off for a scope.
    struct Off {
        Off() { enabled = false; }
        ~Off() { enabled = true; }
        Off(const Off&) = delete;
        Off& operator=(const Off&) = delete;
    };

    void Tick() override {
        if (!enabled || !asked_ || requested_ || loadingScreen_.IsShown()) return;
        requested_ = true;
        engine::Log::Info("Metagame placeholder: playing the main sequence's current level");
        selection_.ProgressProvider(&progress_);
        scenes_.LoadScene(lib::scenes::SceneIndex::bubbleshooter);
    }

private:
    void OnMainScreenAsked() { asked_ = true; }

    bool asked_ = false;
    bool requested_ = false;
    di::SignalBus& signalBus_;
    lib::scenes::SceneService& scenes_;
    lib::scenes::ILoadingScreen& loadingScreen_;
    qb::level::LevelSelectionService& selection_;
    qb::level::PlayerProgressService& progress_;
};

}  // namespace kq::standins
