#pragma once
// Per-object material values keyed by shader property id: floats, colours, four-float vectors,
// float arrays, vector arrays, textures by asset name and textures by handle. A renderer takes a copy of a
// block; its values win over the material's, which win over the program's defaults.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

class Texture2D;

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Vector4&) const = default;
};

using TextureHandle = std::shared_ptr<const Texture2D>;

class MaterialPropertyBlock {
public:
    MaterialPropertyBlock() = default;
    // A copy has the values and generation of the original but a generation cell of its own, so
    // work pending on the original never acts on the copy.
    MaterialPropertyBlock(const MaterialPropertyBlock& other)
        : values_(other.values_), generation_(std::make_shared<uint64_t>(*other.generation_)) {}
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other) {
        if (this != &other) {
            values_ = other.values_;
            *generation_ = *other.generation_ + 1;  // what was pending on this block is stale now
        }
        return *this;
    }

    void SetFloat(int propertyId, float value) { values_[propertyId] = value; }
    void SetColor(int propertyId, engine::Color value) { values_[propertyId] = value; }
    void SetVector(int propertyId, Vector4 value) { values_[propertyId] = value; }
    void SetFloatArray(int propertyId, std::vector<float> values) { values_[propertyId] = std::move(values); }
    void SetVectorArray(int propertyId, std::vector<Vector4> values) { values_[propertyId] = std::move(values); }
    void SetTexture(int propertyId, std::string texture) { values_[propertyId] = std::move(texture); }
    void SetTexture(int propertyId, TextureHandle texture) { values_[propertyId] = std::move(texture); }

    // The value set under the id, or none when nothing of that kind was set.
    std::optional<float> GetFloat(int propertyId) const { return Get<float>(propertyId); }
    std::optional<engine::Color> GetColor(int propertyId) const { return Get<engine::Color>(propertyId); }
    std::optional<Vector4> GetVector(int propertyId) const { return Get<Vector4>(propertyId); }
    std::optional<std::vector<float>> GetFloatArray(int propertyId) const { return Get<std::vector<float>>(propertyId); }
    std::optional<std::vector<Vector4>> GetVectorArray(int propertyId) const {
        return Get<std::vector<Vector4>>(propertyId);
    }
    // A texture set by asset name.
    std::optional<std::string> GetTexture(int propertyId) const { return Get<std::string>(propertyId); }
    // A texture set by handle.
    std::optional<TextureHandle> GetTextureHandle(int propertyId) const { return Get<TextureHandle>(propertyId); }
    bool Has(int propertyId) const { return values_.contains(propertyId); }
    bool IsEmpty() const { return values_.empty(); }
    // Drops every value; work pending on the block (a clip completion) goes stale.
    void Clear() {
        values_.clear();
        ++*generation_;
    }

    // The block's generation: starting something that later work must be able to tell apart
    // (a clip whose completion is pending) bumps it, and so does Clear. A watch reads the
    // generation of a block as long as the block lives, and nothing once it is gone.
    uint64_t Generation() const { return *generation_; }
    uint64_t BumpGeneration() { return ++*generation_; }
    std::weak_ptr<const uint64_t> WatchGeneration() const { return generation_; }

private:
    template <class T>
    std::optional<T> Get(int propertyId) const {
        const auto it = values_.find(propertyId);
        if (it == values_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;
    }

    std::map<int, std::variant<float, engine::Color, Vector4, std::vector<float>, std::string, TextureHandle,
                                 std::vector<Vector4>>> values_;
    std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
};

// A renderer that draws with the values of a property block.
class IPropertyBlockRenderer {
public:
    virtual ~IPropertyBlockRenderer() = default;
    // Takes a copy of the block's current values.
    virtual void SetPropertyBlock(const MaterialPropertyBlock& block) = 0;
};

}  // namespace render
