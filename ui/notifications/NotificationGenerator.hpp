#pragma once
// A generator keeps the active notifications of one kind for the current scene: it declares the
// kind's signal on the scene bus, records what arrives and, for the stored kinds, reads and
// writes its list as {"list":[...]}. Subscriptions are keyed to the generator and end with the
// scene bus, so a generator that is forgotten holds nothing once its scene ends.
#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/text/Format.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/engine/Log.hpp"
#include "ui/notifications/Notifications.hpp"

namespace qb::ui::notifications {

// Every generator asset derives from this, whatever its interface.
class INotificationGeneratorAsset {
public:
    virtual ~INotificationGeneratorAsset() = default;
};

class INotificationGenerator : public INotificationGeneratorAsset {
public:
    // Declares the kind on the bus, restarts the active list; returns the kind.
    virtual std::type_index Subscribe(di::SignalBus& signalBus) = 0;
    virtual void Unsubscribe() = 0;
    virtual void RemoveNotification(const INotification& notification) = 0;
    virtual void LoadNotifications(const std::string& text) = 0;
    // The stored text, or empty when there is nothing to store.
    virtual std::string SerializeNotifications() const = 0;
    // The generator's class name, for messages.
    virtual std::string Name() const = 0;
    // The bus of the last Subscribe (generators are shared by the scenes' managers).
    virtual const di::SignalBus* Bus() const = 0;
};

// How a kind's entries are written and read back (only the stored kinds define one).
template <class T>
struct NotificationStoredForm;

template <class T>
class NotificationGenerator : public INotificationGenerator {
public:
    static constexpr const char* InactiveWarning = "{0} tried removing an inactive notification {1}.";
    static constexpr const char* DeserializeError = "Error deserializing the {0}: {1}.";

    std::type_index Subscribe(di::SignalBus& signalBus) override {
        signalBus_ = &signalBus;
        activeNotifications_.clear();
        if (!signalBus.IsDeclared<T>()) signalBus.DeclareSignal<T>();
        SubscribeHandlers(signalBus);
        return typeid(T);
    }
    void Unsubscribe() override {}

    void RemoveNotification(const INotification& notification) override {
        const auto found = std::find_if(activeNotifications_.begin(), activeNotifications_.end(),
                                        [&](const T& active) { return active.IsSameAs(notification); });
        if (found == activeNotifications_.end()) {
            engine::Log::Warning(kq::lib::Format(InactiveWarning, Name(), notification.Id));
            return;
        }
        T removed = *found;
        activeNotifications_.erase(found);
        removed.ToRemove = true;
        Fire(removed);
    }

    void LoadNotifications(const std::string& text) override {
        if constexpr (requires { NotificationStoredForm<T>::Read; }) {
            std::vector<T> loaded;
            try {
                const auto json = nlohmann::json::parse(text);
                for (const auto& entry : json.at("list")) loaded.push_back(NotificationStoredForm<T>::Read(entry));
            } catch (const std::exception& e) {
                engine::Log::Error(kq::lib::Format(DeserializeError, ListTypeName(), e.what()));
                return;
            }
            for (auto& notification : loaded) activeNotifications_.push_back(std::move(notification));
        } else {
            (void)text;
        }
    }

    std::string SerializeNotifications() const override {
        if constexpr (requires { NotificationStoredForm<T>::Write; }) {
            if (activeNotifications_.empty()) return {};
            auto list = nlohmann::ordered_json::array();
            for (const auto& notification : activeNotifications_) list.push_back(NotificationStoredForm<T>::Write(notification));
            return nlohmann::ordered_json{{"list", list}}.dump();
        } else {
            return {};
        }
    }

    const di::SignalBus* Bus() const override { return signalBus_; }
    // The active notifications, oldest first.
    const std::vector<T>& ActiveNotifications() const { return activeNotifications_; }

protected:
    virtual void SubscribeHandlers(di::SignalBus& signalBus) = 0;
    void Fire(const T& notification) {
        if (signalBus_ != nullptr) signalBus_->Fire(notification);
    }
    // Subscribes a handler keyed to this generator. A shared generator may still hold the
    // subscription an older scene made to a project signal when that scene has not ended yet: it
    // is dropped first, so one generator follows one scene.
    template <class S, class F>
    void Follow(di::SignalBus& signalBus, F&& handler) {
        signalBus.template TryUnsubscribe<S>(static_cast<const void*>(this));
        signalBus.template Subscribe<S>(static_cast<const void*>(this), std::forward<F>(handler));
    }
    static std::string ListTypeName() { return "Notifications<" + std::string(di::TypeName<T>()) + ">"; }

    di::SignalBus* signalBus_ = nullptr;
    std::vector<T> activeNotifications_;
};

}  // namespace qb::ui::notifications
