#pragma once
// Per-object material values (floats, colours, textures by asset name) keyed by shader property
// id, handed to a renderer as one block, and the renderer side that takes a block.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class MaterialPropertyBlock {
public:
    void SetFloat(int propertyId, float value) { values_[propertyId] = value; }
    void SetColor(int propertyId, engine::Color value) { values_[propertyId] = value; }
    void SetTexture(int propertyId, std::string texture) { values_[propertyId] = std::move(texture); }

    // The value set under the id, or none when nothing of that kind was set.
    std::optional<float> GetFloat(int propertyId) const { return Get<float>(propertyId); }
    std::optional<engine::Color> GetColor(int propertyId) const { return Get<engine::Color>(propertyId); }
    std::optional<std::string> GetTexture(int propertyId) const { return Get<std::string>(propertyId); }
    bool Has(int propertyId) const { return values_.contains(propertyId); }
    bool IsEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }

private:
    template <class T>
    std::optional<T> Get(int propertyId) const {
        const auto it = values_.find(propertyId);
        if (it == values_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;
    }

    std::map<int, std::variant<float, engine::Color, std::string>> values_;
};

// A renderer that draws with the values of a property block.
class IPropertyBlockRenderer {
public:
    virtual ~IPropertyBlockRenderer() = default;
    // Takes a copy of the block's current values.
    virtual void SetPropertyBlock(const MaterialPropertyBlock& block) = 0;
};

}  // namespace kq::qb::bubbleshooter
