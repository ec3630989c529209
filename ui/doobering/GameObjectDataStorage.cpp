/*
 * Carries registered view properties from a destroyed object to a later one through a static cache
 * keyed by component class. Saving reads each property through its registered getter into JSON,
 * and restoring feeds the values to the setters. The component list is refreshed while the object
 * lives, because destruction has to work from the last one taken.
 */
#include "ui/doobering/GameObjectDataStorage.hpp"

#include "platform/engine/GameObject.hpp"
#include "ui/doobering/KeepInStorage.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"

namespace qb::ui::doobering {

std::map<std::type_index, std::map<std::string, nlohmann::json>>& GameObjectDataStorage::Cache() {
    static std::map<std::type_index, std::map<std::string, nlohmann::json>> cache;
    return cache;
}

const std::map<std::string, nlohmann::json>* GameObjectDataStorage::EntryOf(std::type_index type) {
    const auto found = Cache().find(type);
    return found == Cache().end() ? nullptr : &found->second;
}

std::vector<engine::Component*> GameObjectDataStorage::ObjectComponents() {
    if (!destroying_) seen_ = GetGameObject().Components();
    return seen_;
}

void GameObjectDataStorage::Awake() { seen_ = GetGameObject().Components(); }

void GameObjectDataStorage::Start() {
    // Taken again because components may have been added since Awake, and with autoRestore off
    // nothing else here would refresh the list.
    seen_ = GetGameObject().Components();
    if (autoRestore) RestoreData();
}

void GameObjectDataStorage::OnDestroy() {
    // Must precede SaveData, or ObjectComponents would query the object in the middle of its
    // destruction.
    destroying_ = true;
    if (autoSave) SaveData();
}

void GameObjectDataStorage::SaveData() {
    for (engine::Component* component : ObjectComponents()) {
        if (component == this) continue;
        // Looks up the dynamic class, so a subclass does not pick up properties registered for its
        // base.
        const auto* properties = KeepInStorage::Of(typeid(*component));
        if (properties == nullptr || properties->empty()) continue;
        std::map<std::string, nlohmann::json> values;
        for (const auto& property : *properties) values[property.name] = property.get(*component);
        Cache()[typeid(*component)] = std::move(values);
    }
}

bool GameObjectDataStorage::RestoreData() {
    bool restored = false;
    for (engine::Component* component : ObjectComponents()) {
        const auto entry = Cache().find(typeid(*component));
        if (entry == Cache().end()) {
            if (signalBus_ != nullptr) signalBus_->Fire(framework::NoGameObjectDataFoundSignal(typeid(*component)));
            continue;
        }
        restored = true;
        const auto* properties = KeepInStorage::Of(typeid(*component));
        if (properties == nullptr) continue;
        for (const auto& property : *properties) {
            const auto value = entry->second.find(property.name);
            // A name missing from the entry leaves the component's current value untouched.
            if (value != entry->second.end()) property.set(*component, value->second);
        }
    }
    return restored;
}

}  // namespace qb::ui::doobering
