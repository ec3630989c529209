/*
 * Maps the tuning values of the level scene to and from JSON through a single field list.
 * MapFields names the keys once; ReadJson runs it with a reader and WriteJson with a writer, so
 * both directions share the same keys. Reading fills a copy that replaces the record only after
 * the reader reports success, so a failed read leaves the present values in place.
 */
#include "board/config/BubbleShooterConfiguration.hpp"

#include "board/json/BoardJson.hpp"

namespace kq::qb::bubbleshooter {

// Self is deduced as the plain class when reading and as const when writing, so one body serves
// both. The quoted keys are the data format: a changed string no longer matches data already
// written.
template <class Io, class Self>
void BubbleShooterConfiguration::MapFields(Io& io, Self& c) {
    io.Field("hopperView", c.hopperView);
    io.Field("widescreenBorderPrefab", c.widescreenBorderPrefab);
    io.Field("platformContainerPrefab", c.platformContainerPrefab);
    io.Field("motherCritterPrefab", c.motherCritterPrefab);
    io.Field("babyCritterPrefab", c.babyCritterPrefab);
    io.Field("timeViewPrefab", c.timeViewPrefab);
    io.Field("escortObjectPrefab", c.escortObjectPrefab);
    io.Field("rackendCharacterPrefab", c.rackendCharacterPrefab);
    io.Field("escortBarrierPrefab", c.escortBarrierPrefab);
    io.Field("rowsOnScreen", c.rowsOnScreen);
    io.Field("maxColumns", c.maxColumns);
    // A level of 20 rows with a value of 10 here makes a grid of 20 + 10 + 1 = 31 rows.
    io.Field("maxAdditionalRows", c.maxAdditionalRows);
    io.Field("hexCellSize", c.hexCellSize);
    io.Field("lowBubblesWarningThreshold", c.lowBubblesWarningThreshold);
    io.Field("aimingDelayInSeconds", c.aimingDelayInSeconds);
    io.Field("hopperTouchZoneRadius", c.hopperTouchZoneRadius);
    io.Field("underHopperAimMinDistance", c.underHopperAimMinDistance);
    io.Field("minShootingAngle", c.minShootingAngle);
    // GameplayFieldAspectRatio divides x by y, so y must not be zero; a field of 9 by 16 gives
    // 0.5625.
    io.Field("gameplayFieldSize", c.gameplayFieldSize);
    io.Field("cameraFieldOfView", c.cameraFieldOfView);
    io.Field("rackScrollSpeed", c.rackScrollSpeed);
    io.Field("minRackScrollTime", c.minRackScrollTime);
    io.Field("rackIntroScrollSpeed", c.rackIntroScrollSpeed);
    io.Field("rackIntroScrollFastSpeed", c.rackIntroScrollFastSpeed);
    io.Field("rackScrollEase", c.rackScrollEase);
    io.Field("platformPosition", c.platformPosition);
    io.Field("grulkPosition", c.grulkPosition);
    io.Field("grulkRotation", c.grulkRotation);
    io.Field("motherCritterPosition", c.motherCritterPosition);
    io.Field("motherCritterSize", c.motherCritterSize);
    io.Field("motherCritterRotation", c.motherCritterRotation);
    io.Field("maxNumberVisibleCritterBabies", c.maxNumberVisibleCritterBabies);
    io.Field("timePosition", c.timePosition);
    io.Field("hopperVerticalPosition", c.hopperVerticalPosition);
    // A bit mask, while the border and rack layers below are plain indexes: layer index 3 is 1 <<
    // 3 = 8 in this mask.
    io.Field("layersToDetectCollisionsIn", c.layersToDetectCollisionsIn);
    io.Field("borderLayer", c.borderLayer);
    io.Field("borderSafeDistance", c.borderSafeDistance);
    io.Field("entitiesInRackLayer", c.entitiesInRackLayer);
    io.Field("bubbleRadius", c.bubbleRadius);
    io.Field("powerUpRadius", c.powerUpRadius);
    io.Field("shotEntityRadiusMultiplier", c.shotEntityRadiusMultiplier);
    io.Field("grulkPowersCreatingDelay", c.grulkPowersCreatingDelay);
    io.Field("delayBeforeGrulkPowerIsVisible", c.delayBeforeGrulkPowerIsVisible);
    io.Field("grulkPowersSpawnStateDelay", c.grulkPowersSpawnStateDelay);
    io.Field("bubbleShooterShaderVariantCollection", c.bubbleShooterShaderVariantCollection);
}

bool BubbleShooterConfiguration::ReadJson(const nlohmann::json& data, std::string& error) {
    // Configuration records name no classes, so an empty registry serves the reader.
    static const lib::registry::ClassRegistry kNoClasses;
    lib::rack::json::JsonFieldReader reader(data, kNoClasses);
    // The copy starts from the current record, so a field the reader does not set keeps its value.
    BubbleShooterConfiguration read = *this;
    MapFields(reader, read);
    if (!reader.Ok()) {
        error = reader.Error();
        return false;
    }
    *this = std::move(read);
    return true;
}

nlohmann::json BubbleShooterConfiguration::WriteJson() const {
    static const lib::registry::ClassRegistry kNoClasses;
    nlohmann::json data = nlohmann::json::object();
    lib::rack::json::JsonFieldWriter writer(data, kNoClasses);
    MapFields(writer, *this);
    return data;
}

}  // namespace kq::qb::bubbleshooter
