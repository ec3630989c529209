#pragma once
// The escort character's path. After every shot, when the board animations start, it finds the
// highest row the character can reach through empty cells (a breadth-first search that goes no
// lower than the board's lowest row + 1, or the character's own row), moves the character's
// logical cell there at once (EscortModeCharacterPositionChangedSignal) and queues the steps for
// its view. A step into a cell whose bubble this shot removed waits until that bubble's view is
// gone (DestroyViewSignal); the steps up to the first waiting one go out together in one
// EscortObjectMovementSignal when the board animations finish, when the camera passes a row and
// when the waiting step is released. When a bubble lands in the character's cell, the view first
// steps aside to the nearest free in-bounds cell straight along one of the six axes; the logical
// cell stays where it was. Idle until EscortModeInitializedSignal.
#include <map>
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/headless/IRackVfxManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct DestroyViewSignal;
struct EscortModeInitializedSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::bubbleshooter {

class EscortModeCharacterVfxManager final : public IRackVfxManager, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, IRackAnimationsManager&, CameraRigManager&>;
    using Interfaces = di::Interfaces<di::IDisposable>;

    // How far out along each axis a step aside looks for a free cell.
    static constexpr int MaxStepAsideDistance = 999;

    struct PathPoint {
        engine::Vector2Int Coordinate{};
        lib::rack::HexCellEntityPtr Entity{};  // set: the step waits until this entity's view is gone
    };

    EscortModeCharacterVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& grid,
                                  IRackAnimationsManager& rackAnimations, CameraRigManager& cameraRig);
    ~EscortModeCharacterVfxManager() override;
    EscortModeCharacterVfxManager(const EscortModeCharacterVfxManager&) = delete;
    EscortModeCharacterVfxManager& operator=(const EscortModeCharacterVfxManager&) = delete;

    // Records the cells the resolution pass's cleanup emptied; the first entity of a cell wins.
    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;
    // Removes the board-animation, camera and destroyed-view subscriptions.
    void Dispose() override;

    bool Started() const { return started_; }
    engine::Vector2Int CharacterPosition() const { return characterPosition_; }
    const std::vector<PathPoint>& PathPoints() const { return pathPoints_; }
    bool AwaitingForPathToClear() const { return awaitingForPathToClear_; }
    // The distance map of the last search, by column then row: 0 unvisited, -1 occupied, 1 the
    // start cell, n > 1 the steps from the start + 1.
    int Distance(engine::Vector2Int cell) const;

    // The nearest cell with no entity straight along one of the six axes (left, upper left, upper
    // right, right, lower right, lower left at each distance before the next distance), inside
    // the grid; the start cell when there is none.
    engine::Vector3Int FindClosestCubeCoordWithoutEntity(engine::Vector3Int start) const;
    // Fills the distance map from start; the smallest row index reached.
    int FillGridWithMovePoints(engine::Vector2Int start);
    void SendPathFollowCommands();

private:
    void OnEscortModeInitialized(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void OnRackAnimationStarted();
    void OnRackAnimationFinished();
    void OnCameraMoved(int row);
    void OnEntityViewDestroyed(const lib::bubbleshooter::signals::DestroyViewSignal& signal);

    bool InGrid(engine::Vector2Int cell) const;
    int& At(engine::Vector2Int cell) { return grid_[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)]; }
    std::vector<engine::Vector2Int> RebuildPath(engine::Vector2Int target, int distance) const;

    di::SignalBus& signalBus_;
    lib::rack::IGridManager& gridManager_;
    IRackAnimationsManager& rackAnimations_;
    CameraRigManager& cameraRig_;
    engine::Vector2Int characterPosition_{};
    std::vector<std::vector<int>> grid_;
    std::vector<PathPoint> pathPoints_;
    std::vector<std::pair<engine::Vector2Int, lib::rack::HexCellEntityPtr>> clearedEntities_;
    bool awaitingForPathToClear_ = false;
    bool started_ = false;
    bool disposed_ = false;
};

}  // namespace kq::qb::bubbleshooter
