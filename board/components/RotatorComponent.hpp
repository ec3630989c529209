#pragma once
// One cell of a rotator ring and its turning direction, with the rotator rule's working state.
#include <memory>
#include <utility>
#include <vector>

#include "board/components/IComponent.hpp"
#include "foundation/enums/Rotation.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {
class HexCellEntity;
}

namespace kq::lib::rack::components {

class RotatorComponent : public Component<RotatorComponent> {
public:
    utils::enums::Rotation Rotation = utils::enums::Rotation::None;

    // Working state of the rotator rule. Rotators refer to each other (and a head rotator may be the
    // entity itself), so those references are weak: they must not keep a cycle of entities alive.
    // Incoming maps a neighbouring rotator to the entity it handed over, in insertion order.
    std::vector<std::pair<std::weak_ptr<HexCellEntity>, std::shared_ptr<HexCellEntity>>> Incoming;
    engine::Vector3Int StartingCell{};
    std::weak_ptr<HexCellEntity> HeadRotator;

    // A copy keeps only the turning direction; the working state starts afresh.
    std::shared_ptr<IComponent> Clone() const override;
};

}  // namespace kq::lib::rack::components
