#pragma once
// The tag classes a blast of this entity may hit. An empty set allows every entity.
#include "board/components/IComponent.hpp"
#include "foundation/registry/ClassSet.hpp"

namespace kq::lib::rack {
class HexCellEntity;
}

namespace kq::lib::rack::components {

class TagInteractionFilterComponent : public Component<TagInteractionFilterComponent> {
public:
    registry::ClassSet Tags;

    // True when Tags is empty or holds the exact class of the candidate's tag.
    bool Allows(const HexCellEntity& candidate) const;
};

}  // namespace kq::lib::rack::components
