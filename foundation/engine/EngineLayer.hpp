#pragma once
// One engine layer index as data holds it ({"index": 8}), convertible to and from an integer.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace kq::lib::utils {

struct EngineLayer {
    static constexpr int32_t DefaultLayer = 0;
    int32_t index = DefaultLayer;

    constexpr EngineLayer() = default;
    constexpr EngineLayer(int32_t layer) : index(layer) {}  // NOLINT: converts like the integer it holds
    constexpr operator int32_t() const { return index; }    // NOLINT
};

inline void to_json(nlohmann::json& j, const EngineLayer& layer) { j = nlohmann::json{{"index", layer.index}}; }
inline void from_json(const nlohmann::json& j, EngineLayer& layer) {
    if (j.contains("index")) j.at("index").get_to(layer.index);
}

}  // namespace kq::lib::utils
