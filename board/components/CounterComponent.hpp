#pragma once
// A pass counter and the count at which the entity acts.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class CounterComponent : public Component<CounterComponent> {
public:
    std::int32_t Current = 0;
    std::int32_t Limit = 0;
};

}  // namespace kq::lib::rack::components
