#pragma once
// Until the metagame exists, entering the metagame scene plays the main sequence's current level
// again: the progress provider is the main sequence, and the level scene is loaded as soon as the
// switch into the metagame has uncovered the screen (a switch asked for before is dropped).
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
                            qb::level::PlayerProgressService&>;
    MetagameLevelReturn(lib::scenes::SceneService& scenes, lib::scenes::ILoadingScreen& loadingScreen,
                        qb::level::LevelSelectionService& selection, qb::level::PlayerProgressService& progress)
        : scenes_(scenes), loadingScreen_(loadingScreen), selection_(selection), progress_(progress) {}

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
        requested_ = true;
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
};

}  // namespace kq::standins
