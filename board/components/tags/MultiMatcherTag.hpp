/*
 * Kind marker without data; MultiMatchComponent is the class that reports the matching power-up
 * type.
 */
#pragma once
// A multi-matcher power-up.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class MultiMatcherTag : public Component<MultiMatcherTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
