#pragma once
// The badge system of one scene: subscribes the configured generators to the scene's bus in
// order, hands them their stored lists, and writes the stored kinds back under the player
// preference "NotificationsList" when the app goes to the background and when the scene ends.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/notifications/NotificationGenerator.hpp"
#include "ui/notifications/NotificationsConfiguration.hpp"

namespace qb::ui::notifications {

class NotificationsManager final : public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, kq::lib::configuration::ConfigsProvider&>;
    static constexpr const char* PrefsKey = "NotificationsList";
    static constexpr const char* ReadError = "Error deserializing the IG-notifications: ";
    static constexpr const char* WriteError = "Error serializing the IG-notifications: ";

    NotificationsManager(di::SignalBus& signalBus, kq::lib::configuration::ConfigsProvider& configsProvider);
    // With the configuration given directly (a missing one configures no generator).
    NotificationsManager(di::SignalBus& signalBus, std::shared_ptr<InGameNotificationsConfiguration> config);
    ~NotificationsManager() override;

    // The active list of the generator of kind T, or none without one.
    template <class T>
    const std::vector<T>* GetActiveNotifications() const {
        for (const auto& [type, generator] : generators_)
            if (type == std::type_index(typeid(T)))
                return &static_cast<const NotificationGenerator<T>&>(*generator).ActiveNotifications();
        return nullptr;
    }
    // Hands the notification to the generator of its exact kind; nothing without one.
    void RemoveNotification(const INotification& notification);
    void SaveNotifications();
    // Deletes the stored state and forgets every generator.
    void ClearAllNotifications();
    void Dispose() override;

private:
    std::optional<std::vector<std::pair<std::type_index, std::string>>> ReadStoredState() const;
    void OnAppWentToBackground();

    di::SignalBus& signalBus_;
    std::shared_ptr<InGameNotificationsConfiguration> config_;
    std::vector<std::pair<std::type_index, std::shared_ptr<INotificationGenerator>>> generators_;
    bool disposed_ = false;
};

}  // namespace qb::ui::notifications
