#pragma once
// Kind tag of a board entity.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class HazardousStateSwitcherTag : public Component<HazardousStateSwitcherTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
