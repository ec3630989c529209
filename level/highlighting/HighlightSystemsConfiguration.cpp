/*
 * Translates the stored list of class names to type ids and back, leaving the conversion itself to
 * CollectionsHelper.
 */
#include "level/highlighting/HighlightSystemsConfiguration.hpp"

#include "foundation/utils/CollectionsHelper.hpp"

namespace kq::lib::bubbleshooter::highlighting {

// Resolved afresh on each call, so a change to the stored list or the registry shows the next
// time.
std::vector<std::optional<registry::TypeId>> HighlightSystemsConfiguration::HighlightSystems(
    const registry::ClassRegistry& registry) const {
    return CollectionsHelper::StringsToTypes(highlightSystemsSerialized, registry);
}

// Replaces the whole stored list rather than adding to it.
void HighlightSystemsConfiguration::SetHighlightSystems(const std::vector<registry::TypeId>& systems,
                                                        const registry::ClassRegistry& registry) {
    highlightSystemsSerialized = CollectionsHelper::TypesToStrings(systems, registry);
}

}  // namespace kq::lib::bubbleshooter::highlighting
