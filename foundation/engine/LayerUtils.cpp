#include "foundation/engine/LayerUtils.hpp"

#include <string>

#include "platform/engine/LayerMask.hpp"

namespace kq::lib::utils {
namespace {
// Where the game's project puts its layers: after the engine's own, from the first user layer.
constexpr int FirstProjectLayer = 8;
}  // namespace

std::unordered_map<int, int>& LayerUtils::Indices() {
    static std::unordered_map<int, int> indices;  // keyed by the value's integer
    return indices;
}

int LayerUtils::IndexOf(Layers layer) {
    auto& indices = Indices();
    const int key = static_cast<int>(layer);
    if (const auto it = indices.find(key); it != indices.end()) return it->second;
    const int index = engine::LayerMask::NameToLayer(engine::EnumNames<Layers>::Name(layer));
    indices.emplace(key, index);
    return index;
}

void LayerUtils::SetLayer(engine::GameObject& object, int layer) { object.SetLayer(layer); }

void LayerUtils::SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.Children()) SetLayerRecursively(*child, layer);
}

void LayerUtils::RegisterProjectLayers() {
    int index = FirstProjectLayer;
    for (const Layers layer : engine::EnumNames<Layers>::Values()) {
        if (layer == Layers::Default) continue;  // the engine's layer 0
        engine::LayerMask::SetLayerName(index++, std::string(engine::EnumNames<Layers>::Name(layer)));
    }
}

void LayerUtils::ClearCache() { Indices().clear(); }

}  // namespace kq::lib::utils
