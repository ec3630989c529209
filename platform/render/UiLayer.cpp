/*
 * Keeps a global list of layers and picks out one camera's layers in drawing order; registration
 * order settles ties, so the sort has to be stable.
 */
#include "platform/render/UiLayer.hpp"

#include <algorithm>

namespace render {
namespace {
std::vector<IUiLayer*>& All() {
    static std::vector<IUiLayer*> layers;
    return layers;
}
}  // namespace

void UiLayers::Add(IUiLayer& layer) {
    auto& all = All();
    // Adding a layer again keeps its first place in the list.
    if (std::find(all.begin(), all.end(), &layer) == all.end()) all.push_back(&layer);
}

void UiLayers::Remove(IUiLayer& layer) { std::erase(All(), &layer); }

std::vector<IUiLayer*> UiLayers::For(const Camera* camera) {
    std::vector<IUiLayer*> found;
    Collect(camera, found);
    return found;
}

void UiLayers::Collect(const Camera* camera, std::vector<IUiLayer*>& out) {
    out.clear();
    for (IUiLayer* layer : All()) {
        if (layer->LayerCamera() == camera) out.push_back(layer);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (std::size_t i = 1; i < out.size(); ++i) {
        IUiLayer* layer = out[i];
        std::size_t j = i;
        // The comparison is strict, so equal orders never pass each other: orders 2, 1, 1 become
        // 1, 1, 2 with both ones in their added order.
        for (; j > 0 && out[j - 1]->LayerOrder() > layer->LayerOrder(); --j) out[j] = out[j - 1];
        out[j] = layer;
    }
}

}  // namespace render
