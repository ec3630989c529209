/*
 * Maps class names from data to the functions that create, bind and link components. Register must
 * come before SetLinker, which fills in an existing entry. Both throw on misuse, whereas looking
 * up an unknown name just gives null.
 */
#include "platform/engine/ComponentRegistry.hpp"

namespace engine {
namespace {
// The result points into the caller's text and must not outlive it; text of blanks alone becomes
// empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}
}  // namespace

void ComponentRegistry::Register(std::string fullName, Creator create, Binder bind) {
    if (Find(fullName) != nullptr) throw std::logic_error("Component class \"" + fullName + "\" is registered twice");
    if (!create) throw std::logic_error("Component class \"" + fullName + "\" needs a creator");
    entries_.push_back({std::move(fullName), std::move(create), std::move(bind), {}});
}

void ComponentRegistry::SetLinker(std::string_view fullName, Linker link) {
    for (auto& entry : entries_) {
        if (entry.fullName == fullName) {
            entry.link = std::move(link);
            return;
        }
    }
    throw std::logic_error("Component class \"" + std::string(fullName) + "\" is not registered");
}

std::string_view ComponentRegistry::ClassNameOf(std::string_view name) {
    const size_t comma = name.find(',');
    // "Game.Door , Main" is cut at the comma to "Game.Door " and trimmed to "Game.Door".
    return Trim(comma == std::string_view::npos ? name : name.substr(0, comma));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    const std::string_view className = ClassNameOf(name);
    for (const auto& entry : entries_) {
        // The pointer goes into the vector, so a later Register may invalidate it.
        if (entry.fullName == className) return &entry;
    }
    return nullptr;
}

}  // namespace engine
