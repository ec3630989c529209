/*
 * Runs the start and the end of one level scene. Initialize takes the current level model from the
 * funnel progress provider: with a model it may pick a character and then starts the level boot,
 * without one it only subscribes to the UI-loaded signal. The flags initialized_ and disposed_ let
 * each of the two steps happen once, and waitingForUi_ tells Dispose whether there is a
 * subscription to take back.
 */
#include "level_ui/standalone/BubbleShooterStandaloneSceneManager.hpp"

#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level_ui {

BubbleShooterStandaloneSceneManager::BubbleShooterStandaloneSceneManager(
    di::SignalBus& signalBus, bubbleshooter::BubbleShooterSceneManager& levelBoot,
    const level::IFunnelProgressProvider& funnelProgressProvider,
    const ::qb::ui::metagame::IGrulksCollectionService* grulksCollectionService, SelectGrulk selectGrulk, bool playsATask,
    lib::scenes::ILoadingScreen* loadingScreen)
    : signalBus_(signalBus),
      levelBoot_(levelBoot),
      funnelProgressProvider_(funnelProgressProvider),
      grulksCollectionService_(grulksCollectionService),
      selectGrulk_(std::move(selectGrulk)),
      playsATask_(playsATask),
      loadingScreen_(loadingScreen) {}

// Dispose may have been called already; disposed_ then makes this second call do nothing.
BubbleShooterStandaloneSceneManager::~BubbleShooterStandaloneSceneManager() { Dispose(); }

void BubbleShooterStandaloneSceneManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    const auto model = funnelProgressProvider_.CurrentLevelModel();
    hasLevel_ = model != nullptr;
    if (!hasLevel_) {
        // The boot would only fail behind the restart popup; the level file's error is logged
        // already and the next good save restarts the scene.
        engine::Log::Warning("BubbleShooterStandaloneSceneManager: no level to play; waiting for a good level file.");
        signalBus_.Subscribe<lib::signals::UiStoryboardLoadedSignal>(this, &BubbleShooterStandaloneSceneManager::OnUiLoadedWithoutLevel);
        waitingForUi_ = true;
        return;
    }
    // The character is selected before the boot starts, so the boot finds the choice made. If a
    // task is played, or the collection service or the callback is missing, chosen_ stays None.
    if (!playsATask_ && grulksCollectionService_ != nullptr && selectGrulk_) {
        chosen_ = grulksCollectionService_->GetAnyGrulkCharacterForColors(model->AvailableColors);
        selectGrulk_(chosen_);
    }
    levelBoot_.Initialize();
}

void BubbleShooterStandaloneSceneManager::OnUiLoadedWithoutLevel() {
    if (loadingScreen_ != nullptr) loadingScreen_->HideLoadingScreen();
}

void BubbleShooterStandaloneSceneManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (waitingForUi_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lib::signals::UiStoryboardLoadedSignal>(this, &BubbleShooterStandaloneSceneManager::OnUiLoadedWithoutLevel);
    }
    waitingForUi_ = false;
    // The level's sounds went on with the scene, whether a level booted or not.
    levelBoot_.Dispose();
}

}  // namespace kq::qb::level_ui
