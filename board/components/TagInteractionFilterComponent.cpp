/*
 * Filters candidates by the runtime class of their tag; once the set has entries, a candidate
 * without a tag is refused.
 */
#include "board/components/TagInteractionFilterComponent.hpp"

#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::rack::components {

bool TagInteractionFilterComponent::Allows(const HexCellEntity& candidate) const {
    if (Tags.Empty()) {
        return true;
    }
    const std::shared_ptr<ITagComponent> tag = candidate.GetTagComponent();
    return tag != nullptr && Tags.Contains(registry::TypeIdOfObject(*tag));
}

}  // namespace kq::lib::rack::components
