#pragma once
// Turns the predicted shot into a placed entity and runs the board's resolution pass at once, before
// the flight is seen. The launcher's loaded list is left alone: the primary leaves it when the flight
// lands.
#include "board/grid/IGridManager.hpp"
#include "level/services/IPowerUpsService.hpp"
#include "level/services/IRackService.hpp"
#include "level/shot/EntityShotModel.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

class LauncherManager final {
public:
    LauncherManager(di::SignalBus& signalBus, lib::rack::IGridManager& grid, IPowerUpsService& powerUps,
                    IRackService& rackService)
        : signalBus_(signalBus), grid_(grid), powerUps_(powerUps), rackService_(rackService) {}

    // The board's root, under which shot views fly; none until the board view exists.
    void SetRackTransform(engine::Transform* rackTransform) { rackTransform_ = rackTransform; }

    // View signal first; a targeting power-up merges into the entity it touched (or affects none),
    // the multi-matcher and plain bubbles are placed at the landing cell (a plain bubble with a
    // trigger of radius 1); a power-up is consumed; then BubbleLaunchedSignal and the resolution.
    void ShootPrimaryBubble(const lib::bubbleshooter::EntityShotModel& shot);

private:
    di::SignalBus& signalBus_;
    lib::rack::IGridManager& grid_;
    IPowerUpsService& powerUps_;
    IRackService& rackService_;
    engine::Transform* rackTransform_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter
