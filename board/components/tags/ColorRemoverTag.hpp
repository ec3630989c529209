/*
 * Kind marker without data; the count and power-up type belong to DestroyColorComponent.
 */
#pragma once
// A colour-remover power-up.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class ColorRemoverTag : public Component<ColorRemoverTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
