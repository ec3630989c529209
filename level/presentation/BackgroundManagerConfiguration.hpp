#pragma once
// The level backgrounds: for each, its lighting texture and the ground, middle and top pieces that
// are stacked behind the board; and the end-of-level backdrop of each background index.
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

// One piece of a background: its template and how much height it covers.
struct Section {
    float height = 0.0f;  // world units
    std::string prefab;   // template asset name
};
QB_JSON_RECORD(Section, height, prefab)

class BackgroundConfig {
public:
    std::string configName;
    int index = 0;
    std::string matcap;  // texture asset name: the lighting applied with the background
    std::vector<Section> groundPrefabs;
    std::vector<Section> midPrefabs;
    std::vector<Section> topPrefabs;

    const std::string& ConfigName() const { return configName; }
    int Index() const { return index; }
    const std::string& Matcap() const { return matcap; }
    const std::vector<Section>& GroundPrefab() const { return groundPrefabs; }
    const std::vector<Section>& MidPrefab() const { return midPrefabs; }
    const std::vector<Section>& TopPrefab() const { return topPrefabs; }
};
QB_JSON_RECORD(BackgroundConfig, configName, index, matcap, groundPrefabs, midPrefabs, topPrefabs)

struct EndLevelBackgroundSetup {
    std::string prefab;             // template asset name
    std::string backgroundTexture;  // texture asset names
    std::string foregroundTexture;

    const std::string& Prefab() const { return prefab; }
    const std::string& BackgroundTexture() const { return backgroundTexture; }
    const std::string& ForegroundTexture() const { return foregroundTexture; }
};
QB_JSON_RECORD(EndLevelBackgroundSetup, prefab, backgroundTexture, foregroundTexture)

class BackgroundManagerConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    std::vector<BackgroundConfig> backgrounds;
    // Indexed by the level's background index; a new configuration has three empty slots.
    std::vector<EndLevelBackgroundSetup> endLevelBackgrounds = std::vector<EndLevelBackgroundSetup>(3);

    const std::vector<BackgroundConfig>& Backgrounds() const { return backgrounds; }
    const std::vector<EndLevelBackgroundSetup>& EndLevelBackgrounds() const { return endLevelBackgrounds; }
};
QB_JSON_RECORD(BackgroundManagerConfiguration, backgrounds, endLevelBackgrounds)

}  // namespace kq::qb::bubbleshooter
