#pragma once
// Moves an effect's view and its direct children (not deeper) to one of the game's layers, as the
// flights from the board do when they pass in front of or behind it.
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::qb::bubbleshooter {

inline void SetLayerWithDirectChildren(engine::GameObject& view, lib::utils::LayerUtils::Layers layer) {
    const int index = lib::utils::LayerUtils::IndexOf(layer);
    lib::utils::LayerUtils::SetLayer(view, index);
    for (const auto& child : view.Children()) lib::utils::LayerUtils::SetLayer(*child, index);
}

}  // namespace kq::qb::bubbleshooter
