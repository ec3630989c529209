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
    if (std::find(all.begin(), all.end(), &layer) == all.end()) all.push_back(&layer);
}

void UiLayers::Remove(IUiLayer& layer) { std::erase(All(), &layer); }

std::vector<IUiLayer*> UiLayers::For(const Camera* camera) {
    std::vector<IUiLayer*> found;
    for (IUiLayer* layer : All()) {
        if (layer->LayerCamera() == camera) found.push_back(layer);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const IUiLayer* a, const IUiLayer* b) { return a->LayerOrder() < b->LayerOrder(); });
    return found;
}

}  // namespace render
