#pragma once
// Colour functions over board entities.
#include <memory>

#include "board/BubbleColor.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::rack::components::extensions {

// The colour of the entity's BubbleColorComponent; None without an entity or a colour component.
BubbleColor GetColor(const HexCellEntity* entity);
inline BubbleColor GetColor(const std::shared_ptr<HexCellEntity>& entity) { return GetColor(entity.get()); }

// True when the colour component exists and its colour is neither Random nor None.
bool HasColor(const BubbleColorComponent* component);
bool HasColor(const HexCellEntity* entity);
inline bool HasColor(const std::shared_ptr<HexCellEntity>& entity) { return HasColor(entity.get()); }

// True when the entity has a colour component, no IgnoreColorComponent, and its colour is color or
// Rainbow. A search with Rainbow therefore matches only Rainbow entities.
bool MatchesWithColor(const HexCellEntity* entity, BubbleColor color);
inline bool MatchesWithColor(const std::shared_ptr<HexCellEntity>& entity, BubbleColor color) {
    return MatchesWithColor(entity.get(), color);
}

}  // namespace kq::lib::rack::components::extensions
