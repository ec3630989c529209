/*
 * Forwards level loading, shot resolving and entity dropping straight to the board's own service,
 * so that level code can depend on IRackService alone. It keeps no state besides the reference.
 */
#pragma once
// The level's view of the board facade, served by the board's RackService.
#include "board/services/RackService.hpp"
#include "level/services/IRackService.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class RackServiceAdapter final : public IRackService {
public:
    using Inject = di::Deps<lib::rack::RackService&>;
    using Interfaces = di::Interfaces<IRackService>;

    explicit RackServiceAdapter(lib::rack::RackService& rackService) : rackService_(rackService) {}

    // The result and the error pointer pass through untouched; nothing is checked or logged on the
    // way.
    bool LoadLevelDataIntoHexGrid(const level::LevelModel& levelModel, level::LevelDifficulty difficulty,
                                  std::string* error) override {
        return rackService_.LoadLevelDataIntoHexGrid(levelModel, difficulty, error);
    }
    void ResolveRack(const lib::rack::HexCellEntityPtr& shotEntity) override { rackService_.ResolveRack(shotEntity); }
    void DropEntities(const lib::rack::systems::ResolvedEntities& entities) override {
        rackService_.DropEntities(entities);
    }

private:
    // Not owned: the service has to outlive this adapter.
    lib::rack::RackService& rackService_;
};

}  // namespace kq::qb::bubbleshooter
