#pragma once
// Kept view properties: each component class registers, beside its own code, the properties whose
// values survive scene reloads, by name, with a getter and a setter over JSON values. Only
// registered names are saved and restored; nothing is found by reflection.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.hpp"

namespace qb::ui::doobering {

class KeepInStorage {
public:
    struct Property {
        std::string name;
        std::function<nlohmann::json(const engine::Component&)> get;
        std::function<void(engine::Component&, const nlohmann::json&)> set;
    };

    // Registers one kept property of class C; returns true so a class can register at static
    // initialisation of its own source file.
    template <class C, class Get, class Set>
    static bool Register(std::string name, Get get, Set set) {
        Table()[typeid(C)].push_back(Property{
            std::move(name), [get](const engine::Component& c) { return nlohmann::json(get(static_cast<const C&>(c))); },
            [set](engine::Component& c, const nlohmann::json& value) { set(static_cast<C&>(c), value); }});
        return true;
    }
    // The kept properties of the exact class, or null.
    static const std::vector<Property>* Of(std::type_index type) {
        const auto found = Table().find(type);
        return found == Table().end() ? nullptr : &found->second;
    }

private:
    static std::map<std::type_index, std::vector<Property>>& Table() {
        static std::map<std::type_index, std::vector<Property>> table;
        return table;
    }
};

}  // namespace qb::ui::doobering
