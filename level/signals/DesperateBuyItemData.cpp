/*
 * Reads a continue item's custom data through a private record whose members are spelled like the
 * JSON keys, then copies it into the public type.
 */
#include "level/signals/DesperateBuyItemData.hpp"

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::bubbleshooter {
namespace {

// The custom data's own member names.
struct DesperateBuyItemCustomData {
    std::int32_t extraBubbles = 0;
    float extraTime = 0.0f;
    std::int32_t grulkPowers = 0;
};
QB_JSON_RECORD(DesperateBuyItemCustomData, extraBubbles, extraTime, grulkPowers)

}  // namespace

std::optional<DesperateBuyItemData> DesperateBuyItemData::FromJson(std::string_view customData) {
    const auto read = serialization::JsonRecord::FromJson<DesperateBuyItemCustomData>(customData);
    if (!read) return std::nullopt;
    // The values are matched by position, so their order must follow the field order of
    // DesperateBuyItemData.
    return DesperateBuyItemData{read->extraBubbles, read->extraTime, read->grulkPowers};
}

}  // namespace kq::lib::bubbleshooter
