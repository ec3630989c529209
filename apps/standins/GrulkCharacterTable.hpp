#pragma once
// The characters a level can show until the character collection's own configuration exists:
// per character its model template, power and bubble colour, read from the
// "GrulkCharacterTable" configuration asset.
#include <optional>
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"

namespace kq::standins {

struct GrulkCharacterEntry {
    int grulk = 0;  // the character's number (its enumeration names only None)
    std::string prefab;
    qb::bubbleshooter::grulkpowers::GrulkPowerType grulkPower = qb::bubbleshooter::grulkpowers::GrulkPowerType::None;
    lib::rack::BubbleColor color = lib::rack::BubbleColor::None;
};

QB_JSON_RECORD(GrulkCharacterEntry, grulk, prefab, grulkPower, color)

class GrulkCharacterTable {
public:
    std::vector<GrulkCharacterEntry> grulks;

    // The first entry of the character, in list order, as the level reads it; none when the
    // character has no entry.
    std::optional<qb::bubbleshooter::GrulkConfiguration> ConfigurationOf(qb::bubbleshooter::GrulkCharacter grulk) const {
        for (const GrulkCharacterEntry& entry : grulks) {
            if (entry.grulk == static_cast<int>(grulk)) return qb::bubbleshooter::GrulkConfiguration{entry.prefab, entry.grulkPower, entry.color};
        }
        return std::nullopt;
    }
};

QB_JSON_RECORD(GrulkCharacterTable, grulks)

}  // namespace kq::standins
