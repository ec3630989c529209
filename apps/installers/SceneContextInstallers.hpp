#pragma once
// The installers of the three scene contexts. Each runs once when its scene's context starts; the
// static methods fill the private sub-containers.
#include "platform/di/Container.hpp"

namespace kq::qb::level {
class LevelSelectionService;
}  // namespace kq::qb::level

namespace kq::installers {

// The bootstrap scene: its start-up manager, its analytics and their factory, its storyboard.
class BootstrapContextInstaller {
public:
    void InstallBindings(di::Container& container);
};

// The metagame scene: 12 signals and 25 bindings.
// Whether the metagame tutorial (its locks, dialogs and guided steps) rewrites the metagame and
// Village machines; on unless the run switches it off (`./play --metagame-tutorial off`).
struct MetagameSceneSettings {
    static inline bool metagameTutorial = true;
};

class MetagameContextInstaller {
public:
    void InstallBindings(di::Container& container);
    // The metagame states sub-container: the state machine (its root) and its transient states.
    static void InstallStates(di::Container& container);
};

// The level scene: 49 signals and 43 bindings.
class BubbleShooterContextInstaller {
public:
    using Inject = di::Deps<qb::level::LevelSelectionService&>;
    explicit BubbleShooterContextInstaller(qb::level::LevelSelectionService& levelSelectionService)
        : levelSelectionService(levelSelectionService) {}

    qb::level::LevelSelectionService& levelSelectionService;
    void InstallBindings(di::Container& container);
    // The board rules' sub-container.
    static void InstallResolveSystems(di::Container& container);
    // The end-of-level celebration's sub-container.
    static void InstallEndLevelCelebration(di::Container& container);
    // A level state machine's sub-container: its game-mode factory, managers and transient states.
    static void InstallStates(di::Container& container);
};

}  // namespace kq::installers
