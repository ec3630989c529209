#pragma once
// The runner's level scene manager: the level's sounds on the scene's bus from its construction,
// a character chosen for the level's colours (a bot's job keeps the one it brings), and the level
// boot as the scene's one start-up item once the scene's UI is up. Without a level to play (the
// level file was not a level) nothing boots: the loading screen is taken away once the UI is up
// (no level state will), the debug panel says so and the watch loads the next good save. Dispose
// clears the board and the grid and removes the sounds.
#include <functional>

#include "foundation/GrulkCharacter.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace kq::qb::level_ui {

class BubbleShooterStandaloneSceneManager final : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    // Selects the character for the level (the level's own selection).
    using SelectGrulk = std::function<void(bubbleshooter::GrulkCharacter)>;

    // levelBoot is the level scene's manager, whose start-up list holds the level boot alone; the
    // standalone manager adds the choice of character and holds the boot back without a level.
    BubbleShooterStandaloneSceneManager(di::SignalBus& signalBus, bubbleshooter::BubbleShooterSceneManager& levelBoot,
                                        const level::IFunnelProgressProvider& funnelProgressProvider,
                                        const ::qb::ui::metagame::IGrulksCollectionService* grulksCollectionService,
                                        SelectGrulk selectGrulk, bool playsATask,
                                        lib::scenes::ILoadingScreen* loadingScreen = nullptr);
    ~BubbleShooterStandaloneSceneManager() override;
    BubbleShooterStandaloneSceneManager(const BubbleShooterStandaloneSceneManager&) = delete;
    BubbleShooterStandaloneSceneManager& operator=(const BubbleShooterStandaloneSceneManager&) = delete;

    void Initialize() override;
    void Dispose() override;

    // The character chosen for the level (None: none was chosen).
    bubbleshooter::GrulkCharacter ChosenGrulk() const { return chosen_; }
    // Whether a level was there to boot.
    bool HasLevel() const { return hasLevel_; }

private:
    void OnUiLoadedWithoutLevel();

    di::SignalBus& signalBus_;
    bubbleshooter::BubbleShooterSceneManager& levelBoot_;
    const level::IFunnelProgressProvider& funnelProgressProvider_;
    const ::qb::ui::metagame::IGrulksCollectionService* grulksCollectionService_;
    SelectGrulk selectGrulk_;
    bool playsATask_;
    lib::scenes::ILoadingScreen* loadingScreen_;
    bool waitingForUi_ = false;
    bubbleshooter::GrulkCharacter chosen_ = bubbleshooter::GrulkCharacter::None;
    bool hasLevel_ = false;
    bool initialized_ = false;
    bool disposed_ = false;
};

}  // namespace kq::qb::level_ui
