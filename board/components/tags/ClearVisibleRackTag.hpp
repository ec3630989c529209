/*
 * Kind marker without data; ClearScreenComponent is the class that reports the matching power-up
 * type.
 */
#pragma once
// A clear-screen power-up.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class ClearVisibleRackTag : public Component<ClearVisibleRackTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
