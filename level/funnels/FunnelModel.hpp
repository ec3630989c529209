#pragma once
// A funnel file: the level ids of a level sequence in play order (index 0 is the first level).
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/DebugHelper.hpp"

namespace kq::qb::level {

class FunnelModel {
public:
    std::string Id;
    std::string Name;
    std::vector<std::string> Levels;

    std::string ToString() const {
        return "{Id = " + Id + ", Name=" + Name + ", Levels=" + lib::DebugHelper::ArrayToString(Levels) + "}";
    }
};
QB_JSON_RECORD(FunnelModel, Id, Name, Levels)

}  // namespace kq::qb::level
