/*
 * Holds the tuning values for the power blast as plain public data, with a read accessor beside
 * each field. The values fall into three groups: the hit cells, the bursting bubble and the camera
 * shake. Cells and bubble each pair a nested dissolve configuration with their own set of punch
 * values, so one can be tuned without touching the other. Nothing is computed or checked here; the
 * accessors hand back what was loaded or the default.
 */
#pragma once
// The character-power blast: dissolve and punch of the hit cells, punch and dissolve of the
// bursting bubble, and the camera shake.
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/presentation/DissolveAnimConfiguration.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

class GrulkPowerVfxConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    DissolveAnimConfiguration blastAnimConfiguration;
    // With 0.05, a cell 4 units from the centre gets a delay of 0.2 s. At the default of 0
    // distance adds no delay, so the blast has no outward spread.
    float cellBlastDistanceDelay = 0.0f;  // seconds per world unit from the blast centre
    // Scale and duration start at zero, so a visible punch depends on the data supplying both.
    float cellBlastPunchScale = 0.0f;
    float cellBlastPunchDuration = 0.0f;
    int cellBlastPunchVibrato = 0;
    float cellBlastPunchElasticity = 0.0f;
    tween::Ease cellBlastPunchEasing = tween::Ease::Linear;
    float bubbleBurstPunchScale = 0.0f;
    float bubbleBurstPunchDuration = 0.0f;
    int bubbleBurstPunchVibrato = 0;
    float bubbleBurstPunchElasticity = 0.0f;
    tween::Ease bubbleBurstPunchEasing = tween::Ease::Linear;
    DissolveAnimConfiguration bubbleBurstAnimConfiguration;
    float camShakeDuration = 0.0f;
    // One strength per axis, so the shake can be stronger in one direction than in another.
    engine::Vector3 camShakeStrength{};
    int camShakeVibrato = 0;

    // The nested configurations are returned by reference and stay valid only as long as this
    // object; the other accessors return copies.
    const DissolveAnimConfiguration& BlastAnimConfiguration() const { return blastAnimConfiguration; }
    float CellBlastDistanceDelay() const { return cellBlastDistanceDelay; }
    float CellBlastPunchScale() const { return cellBlastPunchScale; }
    float CellBlastPunchDuration() const { return cellBlastPunchDuration; }
    int CellBlastPunchVibrato() const { return cellBlastPunchVibrato; }
    float CellBlastPunchElasticity() const { return cellBlastPunchElasticity; }
    tween::Ease CellBlastPunchEasing() const { return cellBlastPunchEasing; }
    float BubbleBurstPunchScale() const { return bubbleBurstPunchScale; }
    float BubbleBurstPunchDuration() const { return bubbleBurstPunchDuration; }
    int BubbleBurstPunchVibrato() const { return bubbleBurstPunchVibrato; }
    float BubbleBurstPunchElasticity() const { return bubbleBurstPunchElasticity; }
    tween::Ease BubbleBurstPunchEasing() const { return bubbleBurstPunchEasing; }
    const DissolveAnimConfiguration& BubbleBurstAnimConfiguration() const { return bubbleBurstAnimConfiguration; }
    float CamShakeDuration() const { return camShakeDuration; }
    engine::Vector3 CamShakeStrength() const { return camShakeStrength; }
    int CamShakeVibrato() const { return camShakeVibrato; }
};
// The record names the members themselves, so renaming a field means changing this list too, and a
// new field has to be added here to be part of the record.
QB_JSON_RECORD(GrulkPowerVfxConfiguration, blastAnimConfiguration, cellBlastDistanceDelay, cellBlastPunchScale,
               cellBlastPunchDuration, cellBlastPunchVibrato, cellBlastPunchElasticity, cellBlastPunchEasing,
               bubbleBurstPunchScale, bubbleBurstPunchDuration, bubbleBurstPunchVibrato, bubbleBurstPunchElasticity,
               bubbleBurstPunchEasing, bubbleBurstAnimConfiguration, camShakeDuration, camShakeStrength,
               camShakeVibrato)

}  // namespace kq::qb::bubbleshooter
