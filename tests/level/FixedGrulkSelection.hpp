/*
 * Stands in for the character selection: whatever was last passed to Select is handed back to the
 * code under test.
 */
#pragma once
// The character a test chooses for the level: none until the test selects one.
#include <optional>
#include <utility>

#include "level/grulk/IGrulkSelectionService.hpp"

namespace test_support {

class FixedGrulkSelection final : public kq::qb::bubbleshooter::IGrulkSelectionService {
public:
    // Character and configuration are set together and are not checked against each other; passing
    // nullopt gives a character without a configuration.
    void Select(kq::qb::bubbleshooter::GrulkCharacter grulk,
                std::optional<kq::qb::bubbleshooter::GrulkConfiguration> configuration) {
        selected_ = grulk;
        configuration_ = std::move(configuration);
    }
    kq::qb::bubbleshooter::GrulkCharacter SelectedGrulk() const override { return selected_; }
    std::optional<kq::qb::bubbleshooter::GrulkConfiguration> SelectedGrulkConfiguration() const override {
        return configuration_;
    }

private:
    kq::qb::bubbleshooter::GrulkCharacter selected_ = kq::qb::bubbleshooter::GrulkCharacter::None;
    std::optional<kq::qb::bubbleshooter::GrulkConfiguration> configuration_;
};

}  // namespace test_support
