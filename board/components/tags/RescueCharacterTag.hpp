#pragma once
// The critter to rescue.
#include "board/components/IComponent.hpp"
#include "board/components/ITagComponent.hpp"

namespace kq::lib::rack::components::tags {

class RescueCharacterTag : public Component<RescueCharacterTag, ITagComponent> {};

}  // namespace kq::lib::rack::components::tags
