#pragma once
// Until the metagame exists, entering the metagame scene plays the main sequence's current level
// again: as soon as the switch into the metagame has uncovered the screen, a won level's kept
// result is sent again (LevelResultResend) and, once it is answered or when none is kept, the
// progress provider becomes the main sequence and the level scene is loaded (a switch asked for
// before is dropped). A resend that fails leaves the player at the restart popup.
#include "apps/standins/LevelResultResend.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

class MetagameLevelReturn final : public di::ITickable {
public:
    using Interfaces = di::Interfaces<di::ITickable>;
    using Inject = di::Deps<lib::scenes::SceneService&, lib::scenes::ILoadingScreen&, qb::level::LevelSelectionService&,
                            qb::level::PlayerProgressService&, qb::playfab::PlayFabService&, lib::backend::ILivesService&,
                            lib::backend::IPlayerStatisticsService&, lib::backend::ICurrencyInventory&,
                            lib::spinner::ISpinner*, lib::assetbundles::IRestartPopup&>;
    MetagameLevelReturn(lib::scenes::SceneService& scenes, lib::scenes::ILoadingScreen& loadingScreen,
                        qb::level::LevelSelectionService& selection, qb::level::PlayerProgressService& progress,
                        qb::playfab::PlayFabService& playFab, lib::backend::ILivesService& lives,
                        lib::backend::IPlayerStatisticsService& statistics, lib::backend::ICurrencyInventory& currencies,
                        lib::spinner::ISpinner* spinner, lib::assetbundles::IRestartPopup& restartPopup)
        : scenes_(scenes),
          loadingScreen_(loadingScreen),
          selection_(selection),
          progress_(progress),
          resend_(playFab, lives, statistics, currencies, spinner, restartPopup) {}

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
        if (!enabled || requested_ || loadingScreen_.IsShown()) return;
        resend_.Start();
        if (resend_.Current() == LevelResultResend::State::Waiting) return;
        requested_ = true;
        if (resend_.Current() == LevelResultResend::State::Failed) return;
        engine::Log::Info("Metagame placeholder: playing the main sequence's current level");
        selection_.ProgressProvider(&progress_);
        scenes_.LoadScene(lib::scenes::SceneIndex::bubbleshooter);
    }

private:
    bool requested_ = false;
    lib::scenes::SceneService& scenes_;
    lib::scenes::ILoadingScreen& loadingScreen_;
    qb::level::LevelSelectionService& selection_;
    qb::level::PlayerProgressService& progress_;
    LevelResultResend resend_;
};

}  // namespace kq::standins
