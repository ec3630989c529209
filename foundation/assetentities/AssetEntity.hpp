#pragma once
// The art of one backend catalogue item: its id (the catalogue item id) and its typed components,
// at most one of each kind. Authored as
//     {"id": "coins_pack_1", "components": [{"kind": "ShopImage", "sprite": "coins_1"}, ...]}
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/assetentities/AssetEntityComponent.hpp"

namespace kq::lib::assetentities {

class AssetEntity {
public:
    AssetEntity() = default;
    explicit AssetEntity(std::string id) : id_(std::move(id)) {}

    const std::string& Id() const { return id_; }

    // The component whose class is exactly T, or null (a component of a derived class does not
    // answer for its base).
    template <class T>
    const T* GetComponent() const {
        const auto it = componentsCache_.find(std::type_index(typeid(T)));
        return it == componentsCache_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

    // The components in authored order.
    const std::vector<std::shared_ptr<const AssetEntityComponent>>& Components() const { return components_; }

    // Adds a component; a second one of a kind the entity has is dropped with a warning.
    void AddComponent(std::shared_ptr<const AssetEntityComponent> component);

    // Reads the id and the components. A component of an unknown kind is skipped with a warning;
    // a value of the wrong type throws serialization::JsonReadError.
    void Read(const serialization::Json& data);
    void Write(serialization::Json& data) const;

private:
    std::string id_;
    std::vector<std::shared_ptr<const AssetEntityComponent>> components_;
    // Each component by its exact class; the components are immutable, so copies share them.
    std::unordered_map<std::type_index, std::shared_ptr<const AssetEntityComponent>> componentsCache_;
};

}  // namespace kq::lib::assetentities
