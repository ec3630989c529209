#pragma once
// The entity can be triggered by neighbouring triggers; Radius is how far its own trigger reaches.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class TriggerComponent : public Component<TriggerComponent> {
public:
    std::int32_t Radius = 0;
};

}  // namespace kq::lib::rack::components
