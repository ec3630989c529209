/*
 * Gives the name of a run kind as text; a value outside the enumeration falls through to an empty
 * view.
 */
#include "foundation/startup/OrderedItemType.hpp"

std::string_view kq::lib::EnumNameTrait<kq::lib::startup::OrderedItemType>::Name(
    kq::lib::startup::OrderedItemType type) {
    using kq::lib::startup::OrderedItemType;
    switch (type) {
        case OrderedItemType::Init: return "Init";
        case OrderedItemType::Reset: return "Reset";
    }
    return {};
}
