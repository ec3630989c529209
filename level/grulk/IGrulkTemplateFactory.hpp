#pragma once
// Creates the character's model from its template asset, with injection: the level's named
// template factory, which the asset factory serves in the game.
#include "level/headless/INamedTemplateFactory.hpp"

namespace kq::qb::bubbleshooter {

using IGrulkTemplateFactory = INamedTemplateFactory;

}  // namespace kq::qb::bubbleshooter
