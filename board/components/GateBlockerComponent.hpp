#pragma once
// A gated entity that carries an IgnoreColorComponent while its gate is closed.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class GateBlockerComponent : public Component<GateBlockerComponent> {};

}  // namespace kq::lib::rack::components
