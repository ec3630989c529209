#pragma once
// Tuning of the level scene that is not per level: board and camera geometry, aiming limits,
// placement of launcher, platform, character and critters, shot physics and power delays.
// Served by the configuration provider under its class name; the fields are the record's data keys,
// each read through the PascalCase accessor of the same name. Templates and other assets are asset
// names for the asset factory.
#include <cstdint>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterConfiguration {
public:
    std::string hopperView{};  // the launcher's view (template asset name)
    std::string widescreenBorderPrefab{};  // side borders shown on screens wider than the field
    std::string platformContainerPrefab{};  // the platform
    std::string motherCritterPrefab{};  // the critter mother
    std::string babyCritterPrefab{};  // a critter baby
    std::string timeViewPrefab{};  // the clock of the beat-the-clock mode
    std::string escortObjectPrefab{};  // the escort character
    std::string rackendCharacterPrefab{};  // the figure waiting at the top in the escort mode
    std::string escortBarrierPrefab{};  // the barrier at the top in the escort mode
    std::int32_t rowsOnScreen = 0;  // board rows visible at once
    std::int32_t maxColumns = 0;  // columns of the grid (odd rows have one fewer)
    std::int32_t maxAdditionalRows = 0;  // grid rows beyond the level's row count (the grid has RowCount + this + 1)
    engine::Vector2 hexCellSize{};  // width and height of one cell in world units (rows are 0.75 of the height apart)
    std::int32_t lowBubblesWarningThreshold = 0;  // remaining launcher bubbles at or below which the low-bubbles warning is on
    float aimingDelayInSeconds = 0.0f;  // age a touch sample must reach before aiming uses it
    float hopperTouchZoneRadius = 0.0f;  // radius of the touch zone around the launcher
    float underHopperAimMinDistance = 0.0f;  // minimum distance for aiming from below the launcher
    float minShootingAngle = 0.0f;  // smallest angle to the horizontal, degrees
    engine::Vector2 gameplayFieldSize{};  // size of the playing field in world units
    float cameraFieldOfView = 0.0f;  // field of view of the level camera
    float rackScrollSpeed = 0.0f;  // camera scroll speed along the board
    float minRackScrollTime = 0.0f;  // shortest camera scroll, seconds
    float rackIntroScrollSpeed = 0.0f;  // scroll speed of the level intro
    float rackIntroScrollFastSpeed = 0.0f;  // intro scroll speed when fast-forwarded
    std::int32_t rackScrollEase = 0;  // ease of every camera scroll, as the tween layer's ease value
    engine::Vector3 platformPosition{};  // where the platform is placed
    engine::Vector3 grulkPosition{};  // the character's local position on the platform
    engine::Vector3 grulkRotation{};  // the character's Euler angles on the platform
    engine::Vector3 motherCritterPosition{};  // the mother's local position on the platform
    engine::Vector3 motherCritterSize{};  // the mother's local scale
    engine::Vector3 motherCritterRotation{};  // the mother's local Euler angles
    std::int32_t maxNumberVisibleCritterBabies = 16;  // number of baby spawn points used
    engine::Vector3 timePosition{};  // where the clock view is placed
    float hopperVerticalPosition = 0.0f;  // vertical position of the launcher
    std::int32_t layersToDetectCollisionsIn = 0;  // layer mask that a shot's cast hits
    std::int32_t borderLayer = 0;  // engine layer index of the side walls
    float borderSafeDistance = 0.0f;  // how far a bounce waypoint is pushed in from a wall
    std::int32_t entitiesInRackLayer = 0;  // engine layer index of the board entities' colliders
    float bubbleRadius = 0.0f;  // collider radius of a bubble
    float powerUpRadius = 0.0f;  // collider radius of a launched power-up
    float shotEntityRadiusMultiplier = 0.0f;  // factor on the radius of the cast shot
    float grulkPowersCreatingDelay = 0.0f;  // delay from the power-spawn particles to the creation callback, seconds
    float delayBeforeGrulkPowerIsVisible = 0.0f;  // delay from the particles to the visibility callback, seconds
    float grulkPowersSpawnStateDelay = 0.0f;  // pause of the power-spawn state when powers were placed, seconds
    std::string bubbleShooterShaderVariantCollection{};  // shader variants warmed up when the level starts (asset name)
    // Limits a level file is checked against before its board is built (generous: no level of the
    // content comes near them).
    std::int32_t maxLevelRowCount = 1000;  // largest RowCount
    std::int32_t maxHopperEntityCount = 10000;  // largest TotalEntityCount, and most scripted launcher bubbles
    float maxLevelTimeSeconds = 86400.0f;  // longest finite time limit

    const std::string& HopperView() const { return hopperView; }
    const std::string& WidescreenBorderPrefab() const { return widescreenBorderPrefab; }
    const std::string& PlatformContainerPrefab() const { return platformContainerPrefab; }
    const std::string& MotherCritterPrefab() const { return motherCritterPrefab; }
    const std::string& BabyCritterPrefab() const { return babyCritterPrefab; }
    const std::string& TimeViewPrefab() const { return timeViewPrefab; }
    const std::string& EscortObjectPrefab() const { return escortObjectPrefab; }
    const std::string& RackendCharacterPrefab() const { return rackendCharacterPrefab; }
    const std::string& EscortBarrierPrefab() const { return escortBarrierPrefab; }
    std::int32_t RowsOnScreen() const { return rowsOnScreen; }
    std::int32_t MaxColumns() const { return maxColumns; }
    std::int32_t MaxAdditionalRows() const { return maxAdditionalRows; }
    engine::Vector2 HexCellSize() const { return hexCellSize; }
    std::int32_t LowBubblesWarningThreshold() const { return lowBubblesWarningThreshold; }
    float AimingDelayInSeconds() const { return aimingDelayInSeconds; }
    float HopperTouchZoneRadius() const { return hopperTouchZoneRadius; }
    float UnderHopperAimMinDistance() const { return underHopperAimMinDistance; }
    float MinShootingAngle() const { return minShootingAngle; }
    engine::Vector2 GameplayFieldSize() const { return gameplayFieldSize; }
    float CameraFieldOfView() const { return cameraFieldOfView; }
    float RackScrollSpeed() const { return rackScrollSpeed; }
    float MinRackScrollTime() const { return minRackScrollTime; }
    float RackIntroScrollSpeed() const { return rackIntroScrollSpeed; }
    float RackIntroScrollFastSpeed() const { return rackIntroScrollFastSpeed; }
    std::int32_t RackScrollEase() const { return rackScrollEase; }
    engine::Vector3 PlatformPosition() const { return platformPosition; }
    engine::Vector3 GrulkPosition() const { return grulkPosition; }
    engine::Vector3 GrulkRotation() const { return grulkRotation; }
    engine::Vector3 MotherCritterPosition() const { return motherCritterPosition; }
    engine::Vector3 MotherCritterSize() const { return motherCritterSize; }
    engine::Vector3 MotherCritterRotation() const { return motherCritterRotation; }
    std::int32_t MaxNumberVisibleCritterBabies() const { return maxNumberVisibleCritterBabies; }
    engine::Vector3 TimePosition() const { return timePosition; }
    float HopperVerticalPosition() const { return hopperVerticalPosition; }
    std::int32_t LayersToDetectCollisionsIn() const { return layersToDetectCollisionsIn; }
    std::int32_t BorderLayer() const { return borderLayer; }
    float BorderSafeDistance() const { return borderSafeDistance; }
    std::int32_t EntitiesInRackLayer() const { return entitiesInRackLayer; }
    float BubbleRadius() const { return bubbleRadius; }
    float PowerUpRadius() const { return powerUpRadius; }
    float ShotEntityRadiusMultiplier() const { return shotEntityRadiusMultiplier; }
    float GrulkPowersCreatingDelay() const { return grulkPowersCreatingDelay; }
    float DelayBeforeGrulkPowerIsVisible() const { return delayBeforeGrulkPowerIsVisible; }
    float GrulkPowersSpawnStateDelay() const { return grulkPowersSpawnStateDelay; }
    const std::string& ShaderCollection() const { return bubbleShooterShaderVariantCollection; }
    std::int32_t MaxLevelRowCount() const { return maxLevelRowCount; }
    std::int32_t MaxHopperEntityCount() const { return maxHopperEntityCount; }
    float MaxLevelTimeSeconds() const { return maxLevelTimeSeconds; }

    // Width over height of the playing field.
    float GameplayFieldAspectRatio() const { return gameplayFieldSize.x / gameplayFieldSize.y; }
};

// Read and written by the record layer (JsonRecord) under the data keys, in declaration order.
QB_JSON_RECORD(BubbleShooterConfiguration,
               hopperView, widescreenBorderPrefab, platformContainerPrefab, motherCritterPrefab,
               babyCritterPrefab, timeViewPrefab, escortObjectPrefab, rackendCharacterPrefab,
               escortBarrierPrefab, rowsOnScreen, maxColumns, maxAdditionalRows, hexCellSize,
               lowBubblesWarningThreshold, aimingDelayInSeconds, hopperTouchZoneRadius,
               underHopperAimMinDistance, minShootingAngle, gameplayFieldSize, cameraFieldOfView,
               rackScrollSpeed, minRackScrollTime, rackIntroScrollSpeed, rackIntroScrollFastSpeed,
               rackScrollEase, platformPosition, grulkPosition, grulkRotation, motherCritterPosition,
               motherCritterSize, motherCritterRotation, maxNumberVisibleCritterBabies, timePosition,
               hopperVerticalPosition, layersToDetectCollisionsIn, borderLayer, borderSafeDistance,
               entitiesInRackLayer, bubbleRadius, powerUpRadius, shotEntityRadiusMultiplier,
               grulkPowersCreatingDelay, delayBeforeGrulkPowerIsVisible, grulkPowersSpawnStateDelay,
               bubbleShooterShaderVariantCollection, maxLevelRowCount, maxHopperEntityCount, maxLevelTimeSeconds)

}  // namespace kq::qb::bubbleshooter
