#include "apps/bootstrap/BootstrapEnvironment.hpp"

#include <exception>

#include "apps/standins/FoundationStandIns.hpp"
#include "ui/doobering/GameObjectDataStorage.hpp"
#include "apps/standins/InputManager.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "level_ui/tutorial/AppStart.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/schedulables/SchedulablesConfiguration.hpp"
#include "level/input/SwipeConfiguration.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/framework/Overlays.hpp"

namespace kq::qb::bootstrap {

namespace {

// Crash reporting: an unhandled exception's message reaches the log before the process ends.
[[noreturn]] void ReportUnhandledException() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unhandled exception: ") + e.what());
        } catch (...) {
            engine::Log::Error("Unhandled exception of an unknown type");
        }
    }
    std::abort();
}

// The operations below are called when the bound service offers them; a stand-in that does not
// yet is left alone.
template <class Configs>
void ResetIfOffered(Configs& configs) {
    if constexpr (requires { configs.Reset(); }) configs.Reset();
}

template <class Localisation>
std::string PhraseIfOffered(Localisation& localisation, const std::string& key) {
    if constexpr (requires { localisation.GetPhrase(key); }) {
        return localisation.GetPhrase(key).value_or(key);
    } else {
        return key;  // no texts yet: the key stands for its phrase
    }
}

template <class Configs>
lib::input::SwipeConfiguration SwipeConfigurationOf(Configs& configs) {
    if constexpr (requires { configs.template Get<lib::input::SwipeConfiguration>(); }) {
        if (const auto swipe = configs.template Get<lib::input::SwipeConfiguration>()) return *swipe;
    }
    return lib::input::SwipeConfiguration{};
}

// The challenge, collection-event and scheduled-offer schedules, in that order.
template <class Schedulables, class Configs>
void InitializeSchedules(Schedulables& schedulables, Configs& configs) {
    namespace sched = lib::schedulables;
    schedulables.Initialize({configs.template Get<sched::ChallengesConfiguration>(),
                             configs.template Get<sched::CollectionEventsSchedule>(),
                             configs.template Get<sched::ScheduledShopOffersSchedule>()});
}

template <class Notifications>
void InitializeNotificationsIfOffered(Notifications& notifications) {
    if constexpr (requires { notifications.InitializeNotifications(); }) notifications.InitializeNotifications();
}

}  // namespace

void BootstrapEnvironment::ApplyProcessSettings() {
    // The frame loop runs at engine::Time::TargetFrameRate (60) already, and a headless run has
    // no screen that could sleep.
    if (tween::TweenManager::HasCurrent()) tween::TweenManager::Current().SetCapacity(1000, 300);
    std::set_terminate(&ReportUnhandledException);
    ::qb::ui::doobering::GameObjectDataStorage::ClearCache();
}

void BootstrapEnvironment::HideLoadingScreen() { container_.Resolve<lib::scenes::ILoadingScreen>().HideLoadingScreen(); }

void BootstrapEnvironment::ResetConfigs() {
    ResetIfOffered(container_.Resolve<standins::ConfigsProvider>());
}

std::string BootstrapEnvironment::GetPhrase(const std::string& key) {
    return PhraseIfOffered(container_.Resolve<standins::LocalisationService>(), key);
}

void BootstrapEnvironment::SetupSwipeConfiguration() {
    container_.Resolve<standins::InputManager>().SetupSwipeConfiguration(
        SwipeConfigurationOf(container_.Resolve<standins::ConfigsProvider>()));
}

bool BootstrapEnvironment::AppStartIsActive() { return container_.Resolve<qb::ftue::AppStart>().IsActive(); }

void BootstrapEnvironment::SetupEnvironment() { container_.Resolve<qb::ftue::AppStart>().SetupEnvironment(); }

void BootstrapEnvironment::InitializeSchedulables() {
    InitializeSchedules(container_.Resolve<standins::SchedulablesManager>(),
                        container_.Resolve<standins::ConfigsProvider>());
}

void BootstrapEnvironment::InitializeNotifications() {
    InitializeNotificationsIfOffered(container_.Resolve<standins::NotificationScheduler>());
}

void BootstrapEnvironment::ReportResetFailure(const std::string&) {
    // The boot screen shows the message; the restart popup offers the way on.
    ::qb::ui::framework::NoInternetConnectionCanvasController::ShowRestartPopup();
}

}  // namespace kq::qb::bootstrap
