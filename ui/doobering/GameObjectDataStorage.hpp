#pragma once
// The view-state cache: one entry per component class for the whole process (property name ->
// value). A storage saves its object's kept properties when the object is destroyed and restores
// them when it starts (each on its flag), or on request; a component class without an entry fires
// NoGameObjectDataFoundSignal with the class, the storage's own class included. Two objects of
// one class share an entry and the last saved wins. The bootstrap empties it at each start.
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"

namespace qb::ui::doobering {

class GameObjectDataStorage : public engine::Component {
public:
    bool autoRestore = true;
    bool autoSave = true;

    void Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }
    void SaveData();
    // True when some component of the object had an entry.
    bool RestoreData();
    static void ClearCache() { Cache().clear(); }
    // The entry of a class, or null (for tests and diagnostics).
    static const std::map<std::string, nlohmann::json>* EntryOf(std::type_index type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::map<std::type_index, std::map<std::string, nlohmann::json>>& Cache();
    // The object's components as last seen alive: at destruction the others are already flagged.
    std::vector<engine::Component*> ObjectComponents();

    di::SignalBus* signalBus_ = nullptr;
    std::vector<engine::Component*> seen_;
    bool destroying_ = false;
};

}  // namespace qb::ui::doobering
