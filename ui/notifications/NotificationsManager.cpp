/*
 * Keeps the notification generators and one stored JSON text in step. Construction reads that text
 * once, then subscribes each generator and hands it the entry of its own type. From then on a save
 * rebuilds the whole text from generators_, whether it comes from the background signal, from
 * Dispose or from a direct call. Removal, saving and unsubscribing all walk generators_, so they
 * find nothing to do once it has been cleared. Exceptions from parsing or writing the JSON are
 * logged and go no further.
 */
#include "ui/notifications/NotificationsManager.hpp"

#include <nlohmann/json.hpp>

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace qb::ui::notifications {

using prefs::PlayerPrefs;

NotificationsManager::NotificationsManager(di::SignalBus& signalBus, kq::lib::configuration::ConfigsProvider& configsProvider)
    : NotificationsManager(signalBus, configsProvider.Get<InGameNotificationsConfiguration>()) {}

NotificationsManager::NotificationsManager(di::SignalBus& signalBus, std::shared_ptr<InGameNotificationsConfiguration> config)
    : signalBus_(signalBus), config_(std::move(config)) {
    const auto stored = ReadStoredState();
    if (config_) {
        for (const auto& generator : config_->Generators()) {
            const auto type = generator->Subscribe(signalBus_);
            generators_.emplace_back(type, generator);
            if (!stored) continue;
            // A stored entry whose type has no generator here is passed over, and the next save
            // drops it because the text is rebuilt from generators_ alone.
            for (const auto& [storedType, text] : *stored)
                if (storedType == type) generator->LoadNotifications(text);
        }
    }
    // Registered after the loop, so the handler cannot save a half-filled generators_ over the
    // stored text.
    signalBus_.Subscribe<kq::lib::AppWentToBackgroundSignal>(this, [this] { OnAppWentToBackground(); });
}

NotificationsManager::~NotificationsManager() { Dispose(); }

std::optional<std::vector<std::pair<std::type_index, std::string>>> NotificationsManager::ReadStoredState() const {
    const auto text = PlayerPrefs::GetString(PrefsKey);
    // An empty text counts as nothing stored and is not logged as an error.
    if (text.empty()) return std::nullopt;
    try {
        const auto json = nlohmann::json::parse(text);
        const auto& types = json.at("types");
        const auto& notifications = json.at("notifications");
        // The two arrays are matched by index: types[0] names the kind whose list is the text in
        // notifications[0]. With unequal lengths the pairing cannot be relied on, so the throw
        // drops the whole state.
        if (types.size() != notifications.size()) throw std::runtime_error("the types and notifications lists differ in length");
        std::vector<std::pair<std::type_index, std::string>> state;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const auto name = types[i].get<std::string>();
            const auto type = ResolveNotificationKind(name);
            // Reading is all or nothing: one name that does not resolve discards the pairs already
            // collected, and every generator starts without a stored list.
            if (!type) throw std::runtime_error("unknown notification type " + name);
            state.emplace_back(*type, notifications[i].get<std::string>());
        }
        return state;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ReadError) + e.what() + ".");
        return std::nullopt;
    }
}

void NotificationsManager::RemoveNotification(const INotification& notification) {
    for (const auto& [type, generator] : generators_) {
        // type_index compares exact types, so a notification is not matched to a generator
        // registered for its base class.
        if (type == std::type_index(typeid(notification))) {
            generator->RemoveNotification(notification);
            return;
        }
    }
}

void NotificationsManager::SaveNotifications() {
    try {
        auto types = nlohmann::ordered_json::array();
        auto notifications = nlohmann::ordered_json::array();
        for (const auto& [type, generator] : generators_) {
            auto text = generator->SerializeNotifications();
            // Skipped before either push, so both arrays stay the same length, as ReadStoredState
            // demands.
            if (text.empty()) continue;
            types.push_back(FullNameOf(type));
            notifications.push_back(std::move(text));
        }
        PlayerPrefs::SetString(PrefsKey, nlohmann::ordered_json{{"types", types}, {"notifications", notifications}}.dump());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(WriteError) + e.what() + ".");
    }
}

void NotificationsManager::OnAppWentToBackground() { SaveNotifications(); }

void NotificationsManager::ClearAllNotifications() {
    // After this a lookup returns null and a removal does nothing. A later save writes two empty
    // arrays, which read back as a state without entries.
    PlayerPrefs::DeleteKey(PrefsKey);
    generators_.clear();
}

void NotificationsManager::Dispose() {
    // The destructor calls Dispose as well, so the flag keeps an earlier explicit call from being
    // followed by a second save and unsubscribe.
    if (disposed_) return;
    disposed_ = true;
    if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<kq::lib::AppWentToBackgroundSignal>(this);
    // Saved before the loop below, so the written lists do not depend on what Unsubscribe does to
    // a generator.
    SaveNotifications();
    // A generator that a newer scene's manager has subscribed since is left to that scene.
    for (const auto& [type, generator] : generators_)
        if (generator->Bus() == &signalBus_) generator->Unsubscribe();
}

}  // namespace qb::ui::notifications
