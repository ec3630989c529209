#pragma once
// What the bootstrap's manager does to the rest of the game on entry and on completion, apart from
// the start-up itself: the process-wide settings, the loading screen, the configuration reset and
// the five completion actions. The game implements it over its services (BootstrapEnvironment);
// tests record the calls.
#include <string>

namespace kq::qb::bootstrap {

class IBootstrapEnvironment {
public:
    virtual ~IBootstrapEnvironment() = default;

    // 60 fps target, the screen never sleeps, tween capacity 1000 tweens and 300 sequences, crash
    // reporting on, and the screens' cross-reload store emptied.
    virtual void ApplyProcessSettings() = 0;
    virtual void HideLoadingScreen() = 0;
    // ConfigsProvider.Reset().
    virtual void ResetConfigs() = 0;

    // The completion actions (see BootstrapSceneManager).
    virtual std::string GetPhrase(const std::string& key) = 0;
    // InputManager.SetupSwipeConfiguration(ConfigsProvider.Get<SwipeConfiguration>()).
    virtual void SetupSwipeConfiguration() = 0;
    virtual bool AppStartIsActive() = 0;
    virtual void SetupEnvironment() = 0;
    // SchedulablesManager.Initialize with the challenge, collection-event and offer schedules.
    virtual void InitializeSchedulables() = 0;
    virtual void InitializeNotifications() = 0;

    // A reset on re-entry failed: show the message on the boot screen and offer the restart popup.
    virtual void ReportResetFailure(const std::string& message) = 0;
};

}  // namespace kq::qb::bootstrap
