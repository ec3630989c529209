#pragma once
// Amount: launcher bubbles the thief takes when it acts; Count: passes from its activation until it acts.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class HopperThiefComponent : public Component<HopperThiefComponent> {
public:
    std::int32_t Amount = 0;
    std::int32_t Count = 0;
};

}  // namespace kq::lib::rack::components
