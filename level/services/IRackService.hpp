#pragma once
// What the level needs of the board's facade: load a level into the grid, run the resolution pass
// of a shot, and drop given entities.
#include <string>

#include "board/entities/HexCellEntity.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"

namespace kq::qb::bubbleshooter {

class IRackService {
public:
    virtual ~IRackService() = default;
    // Builds the level's board and fires LevelLoadedSignal; false (error logged and given) when the
    // level cannot be built.
    virtual bool LoadLevelDataIntoHexGrid(const level::LevelModel& levelModel, level::LevelDifficulty difficulty,
                                          std::string* error) = 0;
    // One whole resolution pass started on the entity, with every passive rule, then its announcement.
    virtual void ResolveRack(const lib::rack::HexCellEntityPtr& shotEntity) = 0;
    // Drops the entities (nothing for an empty list) and starts their animation.
    virtual void DropEntities(const lib::rack::systems::ResolvedEntities& entities) = 0;
};

}  // namespace kq::qb::bubbleshooter
