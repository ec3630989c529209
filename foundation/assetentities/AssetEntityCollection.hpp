#pragma once
// The art attached to backend catalogue items: an authored configuration asset mapping catalogue
// item ids to entities of typed components. Authored as {"entitiesList": [entity, ...]} (see
// AssetEntity.hpp). Ids are unique: the first entity of an id wins, a later one is skipped with a
// warning.
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/assetentities/AssetEntity.hpp"
#include "foundation/configuration/IConfiguration.hpp"

namespace kq::lib::assetentities {

class AssetEntityCollection final : public configuration::IAssetConfiguration {
public:
    using Predicate = std::function<bool(const AssetEntity&)>;

    // The entities that satisfy a predicate, in the order their ids were first met. Each walk
    // starts again from the collection as it is then.
    class Sequence {
    public:
        class Iterator {
        public:
            using value_type = AssetEntity;
            using difference_type = std::ptrdiff_t;
            using reference = const AssetEntity&;
            using pointer = const AssetEntity*;
            using iterator_category = std::forward_iterator_tag;

            Iterator() = default;
            Iterator(const Sequence* sequence, size_t position) : sequence_(sequence), position_(position) { Skip(); }
            reference operator*() const { return sequence_->collection_->EntityAt(position_); }
            pointer operator->() const { return &**this; }
            Iterator& operator++() {
                ++position_;
                Skip();
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator& other) const { return position_ == other.position_; }

        private:
            void Skip();
            const Sequence* sequence_ = nullptr;
            size_t position_ = 0;
        };

        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, collection_->order_.size()); }

    private:
        friend class AssetEntityCollection;
        Sequence(const AssetEntityCollection& collection, Predicate predicate)
            : collection_(&collection), predicate_(std::move(predicate)) {}
        const AssetEntityCollection* collection_;
        Predicate predicate_;
    };

    // The entity of that id, or null.
    const AssetEntity* Get(const std::string& id) const;
    // Every entity that satisfies the predicate (every entity for an empty predicate).
    Sequence Get(Predicate predicate = {}) const { return Sequence(*this, std::move(predicate)); }

    const std::vector<AssetEntity>& EntitiesList() const { return entitiesList_; }
    // Replaces the entities and builds the id map again.
    void SetEntitiesList(std::vector<AssetEntity> entities);

    // Reads {"entitiesList": [...]}; a missing list keeps the entities. A value of the wrong type
    // throws serialization::JsonReadError.
    void Read(const serialization::Json& data);
    void Write(serialization::Json& data) const;

private:
    const AssetEntity& EntityAt(size_t position) const { return entitiesList_[order_[position]]; }
    void BuildEntities();

    std::vector<AssetEntity> entitiesList_;
    // The id map: the list index of each id's entity, and the indices in the order ids were met.
    std::unordered_map<std::string, size_t> entities_;
    std::vector<size_t> order_;
};

}  // namespace kq::lib::assetentities
