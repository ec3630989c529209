#pragma once
// The component classes whose holders every grid model counts, so that a rule acting only on entities
// with one of them skips its walk over the board when the board holds none.
#include <cstddef>
#include <cstdint>

namespace kq::lib::rack {

// Exact classes: CounterComponent, GateComponent, RotatorComponent and SpawnerComponent.
enum class CountedComponent : std::uint8_t { Counter, Gate, Rotator, Spawner };
inline constexpr std::size_t kCountedComponentKinds = 4;

constexpr std::uint8_t CountedBit(CountedComponent kind) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}

// Changes whenever any entity gains or loses a counted component. A grid model's counts follow the
// entities it places and empties; when this value has moved since it last counted, an entity it holds
// may have changed in place, so it counts its cells again before it answers.
std::uint64_t CountedComponentsEpoch();

}  // namespace kq::lib::rack
