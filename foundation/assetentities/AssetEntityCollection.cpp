/*
 * Keeps the entities in a list and derives from it an id map for lookups and an order list for
 * filtered walks. Both store indices into the list, so the list is replaced only through
 * SetEntitiesList, which rebuilds them. Duplicates stay in the list and are written back by Write,
 * though lookups and walks pass over them.
 */
#include "foundation/assetentities/AssetEntityCollection.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::assetentities {

// Stays put when the current position already matches, otherwise advances to the next match or to
// the end position.
void AssetEntityCollection::Sequence::Iterator::Skip() {
    const auto& predicate = sequence_->predicate_;
    const size_t count = sequence_->collection_->order_.size();
    while (position_ < count && predicate && !predicate(sequence_->collection_->EntityAt(position_))) ++position_;
}

// The pointer leads into the list itself, so it must not be kept across SetEntitiesList or Read.
const AssetEntity* AssetEntityCollection::Get(const std::string& id) const {
    const auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : &entitiesList_[it->second];
}

void AssetEntityCollection::SetEntitiesList(std::vector<AssetEntity> entities) {
    entitiesList_ = std::move(entities);
    BuildEntities();
}

void AssetEntityCollection::BuildEntities() {
    entities_.clear();
    order_.clear();
    entities_.reserve(entitiesList_.size());
    for (size_t i = 0; i < entitiesList_.size(); ++i) {
        // Ids a, b, a give the map a to 0 and b to 1 and the order 0, 1; index 2 appears in
        // neither.
        if (!entities_.emplace(entitiesList_[i].Id(), i).second) {
            engine::Log::Warning("Duplicated entity ID in asset entity collection: " + entitiesList_[i].Id());
            continue;
        }
        order_.push_back(i);
    }
}

void AssetEntityCollection::Read(const serialization::Json& data) {
    using serialization::JsonReadError;
    if (!data.is_object()) throw JsonReadError("", std::string("expected an object, found ") + data.type_name());
    const auto list = data.find("entitiesList");
    if (list == data.end()) return;
    // Filled apart from the current entities, so an error in any element leaves the collection as
    // it was. An explicit null, unlike a missing list, leaves this empty and so clears the
    // collection.
    std::vector<AssetEntity> entities;
    if (!list->is_null()) {
        if (!list->is_array()) throw JsonReadError("entitiesList", std::string("expected a list, found ") + list->type_name());
        entities.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            try {
                entities[i].Read((*list)[i]);
            } catch (const JsonReadError& e) {
                throw e.Within("[" + std::to_string(i) + "]").Within("entitiesList");
            }
        }
    }
    SetEntitiesList(std::move(entities));
}

void AssetEntityCollection::Write(serialization::Json& data) const {
    auto& list = data["entitiesList"] = serialization::Json::array();
    for (const auto& entity : entitiesList_) {
        serialization::Json element = serialization::Json::object();
        entity.Write(element);
        list.push_back(std::move(element));
    }
}

}  // namespace kq::lib::assetentities
