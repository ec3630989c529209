/*
 * Builds the text form of a board entity: its component list, then its cell as (x, y), so unset
 * coordinates show as (-1, -1).
 */
#include "board/levelfile/RackEntityModel.hpp"

#include "foundation/text/DebugHelper.hpp"
#include "foundation/text/Format.hpp"

namespace kq::qb::level {

std::string RackEntityModel::ToString() const {
    const std::string coordinates = lib::Format("({0}, {1})", Coordinates.x, Coordinates.y);
    return lib::Format("ComponentModels = {0}, Coordinates = {1}}}", lib::DebugHelper::ArrayToString(ComponentModels),
                       coordinates);
}

}  // namespace kq::qb::level
