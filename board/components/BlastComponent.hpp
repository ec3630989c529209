#pragma once
// Cells, relative to the entity in cube coordinates, that its blast resolves. The offsets never change
// after the data is read, so copies share them.
#include <memory>
#include <vector>

#include "board/components/IComponent.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack::components {

class BlastComponent : public Component<BlastComponent> {
public:
    using OffsetList = std::vector<engine::Vector3Int>;

    std::shared_ptr<const OffsetList> Offsets = std::make_shared<const OffsetList>();
};

}  // namespace kq::lib::rack::components
