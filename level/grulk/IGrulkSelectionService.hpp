#pragma once
// What the level needs of the character choice: which character plays and, when it is in the
// player's collection, its model template, power and bubble colour.
#include <cstdint>
#include <optional>
#include <string>

#include "board/GrulkPowerType.hpp"
#include "board/BubbleColor.hpp"
#include "foundation/GrulkCharacter.hpp"

namespace kq::qb::bubbleshooter {

struct GrulkConfiguration {
    std::string Prefab;  // the model template's asset name
    grulkpowers::GrulkPowerType GrulkPower = grulkpowers::GrulkPowerType::None;
    lib::rack::BubbleColor Color = lib::rack::BubbleColor::None;
};

class IGrulkSelectionService : public ISelectedGrulk {
public:
    virtual ~IGrulkSelectionService() = default;
    GrulkCharacter SelectedGrulk() const override = 0;
    // None when the chosen character is not in the collection.
    virtual std::optional<GrulkConfiguration> SelectedGrulkConfiguration() const = 0;
};

}  // namespace kq::qb::bubbleshooter
