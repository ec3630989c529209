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

// Until the collection exists: the character that the app, a test or the level runner sets.
class GrulkSelectionStandIn final : public IGrulkSelectionService {
public:
    void Select(GrulkCharacter grulk, std::optional<GrulkConfiguration> configuration) {
        selected_ = grulk;
        configuration_ = std::move(configuration);
    }
    GrulkCharacter SelectedGrulk() const override { return selected_; }
    std::optional<GrulkConfiguration> SelectedGrulkConfiguration() const override { return configuration_; }

private:
    GrulkCharacter selected_ = GrulkCharacter::None;
    std::optional<GrulkConfiguration> configuration_;
};

}  // namespace kq::qb::bubbleshooter
