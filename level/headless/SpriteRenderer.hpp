#pragma once
// The level's name for the render layer's sprite: its tint (the alpha fades it) and whether it
// is drawn.
#include "platform/render/SpriteRenderer.hpp"

namespace kq::qb::bubbleshooter {

using SpriteRenderer = render::SpriteRenderer;

}  // namespace kq::qb::bubbleshooter
