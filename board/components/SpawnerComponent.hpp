#pragma once
// How many bubbles a spawner creates and how far.
#include <cstdint>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class SpawnerComponent : public Component<SpawnerComponent> {
public:
    std::int32_t Amount = 0;
    std::int32_t Radius = 0;
};

}  // namespace kq::lib::rack::components
