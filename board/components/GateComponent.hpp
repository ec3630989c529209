#pragma once
// The state of a two-state gate.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class GateComponent : public Component<GateComponent> {
public:
    bool Open = true;
};

}  // namespace kq::lib::rack::components
