#pragma once
// A gated entity that carries spikes and a trigger of radius 0 while its gate is closed.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class GateSpikesComponent : public Component<GateSpikesComponent> {};

}  // namespace kq::lib::rack::components
