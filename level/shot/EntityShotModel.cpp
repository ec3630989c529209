/*
 * Renders a predicted shot as one line of text. ToString names the two entities through TagName
 * and writes the cell and the waypoints through their stream operators.
 */
#include "level/shot/EntityShotModel.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "foundation/text/Format.hpp"

namespace kq::lib::bubbleshooter {

namespace {

// The unqualified class name of the entity's tag component; empty without entity or tag.
std::string TagName(const rack::HexCellEntityPtr& entity) {
    const auto tag = entity ? entity->GetTagComponent() : nullptr;
    if (tag == nullptr) {
        return {};
    }
    const char* mangled = typeid(*tag).name();
    int status = 0;
    // With no buffer passed in, the demangler allocates the result with malloc, hence the free
    // below. On failure the mangled name is used instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last scope separator: "a::b::Tag" becomes "Tag".
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

template <class T>
std::string Text(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::string EntityShotModel::ToString() const {
    std::string text = Format("{{ShotEntity = {0}, CollidedEntity = {1}, LandingGridCoord = {2}, Waypoints=[",
                              TagName(ShotEntity), TagName(CollidedEntity), Text(LandingGridCoord));
    // A null list prints as empty brackets, just like an empty one.
    if (Waypoints) {
        for (std::size_t i = 0; i < Waypoints->size(); ++i) {
            if (i > 0) {
                text += ", ";
            }
            text += Text((*Waypoints)[i]);
        }
    }
    text += "]}";
    return text;
}

}  // namespace kq::lib::bubbleshooter
