/*
 * Builds the copy from a default object, so a new field that must survive cloning needs its own
 * line.
 */
#include "board/components/RotatorComponent.hpp"

#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::rack::components {

std::shared_ptr<IComponent> RotatorComponent::Clone() const {
    auto copy = std::make_shared<RotatorComponent>();
    copy->Rotation = Rotation;
    return copy;
}

}  // namespace kq::lib::rack::components
