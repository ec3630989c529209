/*
 * Holds the timing, spin, ease and trail widths of that flight as plain data, read through getters
 * and listed once more for the JSON record.
 */
#pragma once
// The trail of the colour-remover power-up's flight.
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

class ColorRemoverTrailVfxConfig final : public lib::configuration::IAssetConfiguration {
public:
    float duration = 0.0f;   // seconds
    float spinSpeed = 0.0f;  // degrees per second
    tween::Ease easing = tween::Ease::Linear;
    // A factor rather than a width; the main trail and the side trails are scaled independently.
    float mainTrailWidthMultiplier = 0.0f;
    float sideTrailsWidthMultiplier = 0.0f;

    float Duration() const { return duration; }
    float SpinSpeed() const { return spinSpeed; }
    tween::Ease Easing() const { return easing; }
    float MainTrailWidthMultiplier() const { return mainTrailWidthMultiplier; }
    float SideTrailsWidthMultiplier() const { return sideTrailsWidthMultiplier; }
};
// A new field must be listed here as well as declared, or the record leaves it out.
QB_JSON_RECORD(ColorRemoverTrailVfxConfig, duration, spinSpeed, easing, mainTrailWidthMultiplier,
               sideTrailsWidthMultiplier)

}  // namespace kq::qb::bubbleshooter
