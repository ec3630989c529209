/*
 * Merges one entity's components into another by sharing the objects, so a later field change
 * shows in both.
 */
#include "board/entities/HexCellEntityUtils.hpp"

namespace kq::lib::rack {

void HexCellEntityUtils::CopyComponents(HexCellEntity& self, const HexCellEntity& source, bool excludeTagComponents) {
    if (&self == &source) {
        return;  // every component is already present
    }
    // Walking source first replaces its borrowed components with its own copies, so self never
    // shares a snapshot's object.
    for (const HexCellEntity::ComponentPtr& component : source.GetAllcomponents()) {
        const bool isTag = dynamic_cast<const components::ITagComponent*>(component.get()) != nullptr;
        if (!self.HasComponent(component) && !(isTag && excludeTagComponents)) {
            self.AddComponent(component);
        }
    }
}

}  // namespace kq::lib::rack
