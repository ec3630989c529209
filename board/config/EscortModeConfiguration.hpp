#pragma once
// Tuning of the escort mode: rows kept on screen at the top end of the board, and the depth limit of
// the escort row rule's search for open cells.
#include <cstdint>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

// An asset of the configuration bundle.
class EscortModeConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    std::int32_t endOfRackRowsOnScreen = 0;
    std::int32_t maxHoleDepth = 0;

    std::int32_t EndOfRackRowsOnScreen() const { return endOfRackRowsOnScreen; }
    std::int32_t MaxHoleDepth() const { return maxHoleDepth; }
};
QB_JSON_RECORD(EscortModeConfiguration, endOfRackRowsOnScreen, maxHoleDepth)

}  // namespace kq::qb::bubbleshooter
