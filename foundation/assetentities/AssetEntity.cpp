/*
 * Loads, extends and saves one entity while keeping two views of the same components: a list in
 * authored order, which Write follows, and a map by exact class, which GetComponent searches. Read
 * creates each component by its kind, lets it read its own fields and passes it to AddComponent,
 * the one place that fills both views.
 */
#include "foundation/assetentities/AssetEntity.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::assetentities {

void AssetEntity::AddComponent(std::shared_ptr<const AssetEntityComponent> component) {
    if (!component) return;
    // typeid of the dereferenced pointer gives the runtime class, so a ShopImage is filed as
    // ShopImage and not as its sprite base. The pointer is copied here because the list takes it
    // only once the insert has succeeded.
    const auto [it, inserted] = componentsCache_.emplace(std::type_index(typeid(*component)), component);
    if (!inserted) {
        engine::Log::Warning("Asset entity " + id_ + " has a second component of kind " +
                             std::string(component->Kind()) + "; the first one is kept");
        return;
    }
    components_.push_back(std::move(component));
}

void AssetEntity::Read(const serialization::Json& data) {
    using serialization::JsonReadError;
    if (!data.is_object()) throw JsonReadError("", std::string("expected an object, found ") + data.type_name());
    if (const auto id = data.find("id"); id != data.end()) {
        try {
            serialization::JsonCodec<std::string>::Read(*id, id_);
        } catch (const JsonReadError& e) {
            throw e.Within("id");
        }
    }
    // Cleared before the list is examined, so a missing or null list leaves the entity without
    // components, and an error partway leaves those added before it.
    components_.clear();
    componentsCache_.clear();
    const auto list = data.find("components");
    if (list == data.end() || list->is_null()) return;
    if (!list->is_array()) throw JsonReadError("components", std::string("expected a list, found ") + list->type_name());
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& element = (*list)[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto kind = element.is_object() ? element.find("kind") : element.end();
        if (!element.is_object() || kind == element.end() || !kind->is_string()) {
            engine::Log::Warning("Asset entity " + id_ + ": " + where + " names no kind and is skipped");
            continue;
        }
        auto component = AssetEntityComponent::Create(kind->get<std::string>());
        if (!component) {
            engine::Log::Warning("Asset entity " + id_ + ": unknown component kind " + kind->get<std::string>() +
                                 " is skipped");
            continue;
        }
        try {
            component->Read(element);
        } catch (const JsonReadError& e) {
            // Each level adds its own step while the error travels outwards: a bad sprite in the
            // third component gains "sprite", then "[2]", then "components".
            throw e.Within("[" + std::to_string(i) + "]").Within("components");
        }
        AddComponent(std::move(component));
    }
}

void AssetEntity::Write(serialization::Json& data) const {
    data["id"] = id_;
    auto& list = data["components"] = serialization::Json::array();
    for (const auto& component : components_) {
        serialization::Json element = serialization::Json::object();
        component->Write(element);
        list.push_back(std::move(element));
    }
}

}  // namespace kq::lib::assetentities
