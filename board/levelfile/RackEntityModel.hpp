#pragma once
// One board entity of a level file (or one scripted launcher bubble): its components in the order
// they are added, and its offset cell ((-1, -1), out of bounds, when the file gives none).
#include <string>
#include <vector>

#include "board/levelfile/EntityComponentModel.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::level {

class RackEntityModel {
public:
    std::vector<EntityComponentModel> ComponentModels;
    engine::Vector2Int Coordinates{-1, -1};

    std::string ToString() const;
};
QB_JSON_RECORD(RackEntityModel, ComponentModels, Coordinates)

inline std::string FormatValue(const RackEntityModel& model) { return model.ToString(); }

}  // namespace kq::qb::level
