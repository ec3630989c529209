#pragma once
// The entity matches no colour.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class IgnoreColorComponent : public Component<IgnoreColorComponent> {};

}  // namespace kq::lib::rack::components
