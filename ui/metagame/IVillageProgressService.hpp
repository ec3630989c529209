#pragma once
// What the HUD reads of the village progress: the level the player last saw, and the level that
// a number of collection points reaches.
namespace qb::ui::metagame {

struct VillageLevelInfo {
    int Level = 0;
    float ProgressToNextLevel = 0.0f;  // 0..1 of the way to the next level
    int GrulkCollectionPoints = 0;
};

class IVillageProgressService {
public:
    virtual ~IVillageProgressService() = default;
    virtual VillageLevelInfo GetLastAcknowledgedVillageLevelInfo() const = 0;
    virtual VillageLevelInfo GetVillageLevelInfo(int points) const = 0;
};

}  // namespace qb::ui::metagame
