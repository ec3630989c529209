/*
 * Answers colour questions from an entity's components, treating a null entity as one without
 * colour.
 */
#include "board/components/Extensions.hpp"

#include "board/components/IgnoreColorComponent.hpp"

namespace kq::lib::rack::components::extensions {

BubbleColor GetColor(const HexCellEntity* entity) {
    if (entity == nullptr) {
        return BubbleColor::None;
    }
    const auto component = entity->GetComponent<BubbleColorComponent>();
    return component ? component->Color : BubbleColor::None;
}

bool HasColor(const BubbleColorComponent* component) {
    return component != nullptr && component->Color != BubbleColor::Random && component->Color != BubbleColor::None;
}

bool HasColor(const HexCellEntity* entity) {
    return entity != nullptr && HasColor(entity->GetComponent<BubbleColorComponent>().get());
}

bool MatchesWithColor(const HexCellEntity* entity, BubbleColor color) {
    // Tested before the colour, because an ignoring entity may keep its colour component: GetColor
    // and HasColor still report that colour while this function matches nothing, not even a search
    // for the same colour.
    if (entity == nullptr || entity->HasComponent<IgnoreColorComponent>()) {
        return false;
    }
    const auto component = entity->GetComponent<BubbleColorComponent>();
    return component != nullptr && (component->Color == color || component->Color == BubbleColor::Rainbow);
}

}  // namespace kq::lib::rack::components::extensions
