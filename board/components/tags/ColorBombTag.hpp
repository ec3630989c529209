/*
 * Kind marker without data; the radius and power-up type belong to RecolorComponent.
 */
#pragma once
// A colour-bomb power-up.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class ColorBombTag : public Component<ColorBombTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
