#pragma once
// The generic list of notification generator assets: generator names in order, each made once
// for the process through a closed table of generator classes; those of interface T form
// `Generators`. The badges use it with INotificationGenerator (InGameNotificationsConfiguration),
// the local notifications with theirs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"
#include "ui/notifications/NotificationGenerator.hpp"

namespace qb::ui::notifications {

// The generator classes assets may name; nothing else is ever made from a name.
class NotificationGeneratorAssets {
public:
    using Make = std::function<std::shared_ptr<INotificationGeneratorAsset>()>;
    static void Register(const std::string& name, Make make) { Table()[name] = std::move(make); }
    // The process's one generator of that name, made on first request; null for an unknown name.
    static std::shared_ptr<INotificationGeneratorAsset> Get(const std::string& name) {
        auto& made = Made();
        if (auto found = made.find(name); found != made.end()) return found->second;
        auto entry = Table().find(name);
        if (entry == Table().end()) return nullptr;
        return made[name] = entry->second();
    }

private:
    static std::map<std::string, Make>& Table() {
        static std::map<std::string, Make> table;
        return table;
    }
    static std::map<std::string, std::shared_ptr<INotificationGeneratorAsset>>& Made() {
        static std::map<std::string, std::shared_ptr<INotificationGeneratorAsset>> made;
        return made;
    }
};

template <class T>
class NotificationsConfiguration {
public:
    static constexpr const char* UnknownGeneratorError = "Unknown notification generator {0}.";
    std::vector<std::string> generators;

    // The listed generators of interface T, in list order; unknown names are logged and skipped.
    std::vector<std::shared_ptr<T>> Generators() const {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& name : generators) {
            auto asset = NotificationGeneratorAssets::Get(name);
            if (!asset) {
                engine::Log::Error(kq::lib::Format(UnknownGeneratorError, name));
                continue;
            }
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) result.push_back(std::move(typed));
        }
        return result;
    }
};

class InGameNotificationsConfiguration : public kq::lib::configuration::IAssetConfiguration,
                                         public NotificationsConfiguration<INotificationGenerator> {
public:
    static constexpr const char* FullName = "KQ.QB.UI.Metagame.Notifications.InGameNotificationsConfiguration";
    // The class and the six badge generators' names.
    static void Register(kq::lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(InGameNotificationsConfiguration, generators)

}  // namespace qb::ui::notifications
