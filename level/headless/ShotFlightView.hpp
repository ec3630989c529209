#pragma once
// The flight of a shot in a headless level. On EntityViewShotSignal the shot entity's view is put
// under the signal's parent, the shot's last waypoint is rewritten (in the shared list) to the
// centre of the landing cell, and the view flies the waypoints at FlightSpeed units per second of
// game time (or lands in the next frame when instant). On landing the view takes the board
// entities' layer (a targeting power-up's view is removed instead), RackAnchors::LastRackImpact
// takes the landing point, and BubbleHitRackSignal is fired once with a copy of the shot.
#include <functional>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class ShotFlightView final : public di::IDisposable {
public:
    static constexpr float FlightSpeed = 50.0f;  // world units per second

    using Inject = di::Deps<di::SignalBus&, IEntityViewManager&, lib::rack::IGridManager&,
                            const BubbleShooterConfiguration&, const PresentationSettings&>;
    using Interfaces = di::Interfaces<di::IDisposable>;

    ShotFlightView(di::SignalBus& signalBus, IEntityViewManager& entityViews, lib::rack::IGridManager& grid,
                   const BubbleShooterConfiguration& configuration, const PresentationSettings& presentation);
    ~ShotFlightView() override;
    ShotFlightView(const ShotFlightView&) = delete;
    ShotFlightView& operator=(const ShotFlightView&) = delete;

    // Flights started and not yet landed.
    int FlightsInProgress() const { return flying_; }
    // Seconds a timed flight along the points takes at FlightSpeed.
    static float FlightDuration(engine::Vector3 from, const std::vector<engine::Vector3>& waypoints);
    // The layer a landed bubble's view goes to: the board's drawn layer (BubbleInRack), or Default
    // where the game's layers are not registered.
    static int BoardViewLayer();

    // Flies only the shots whose entity the filter accepts (all when none is set); the full
    // presentation keeps it for entities that have no entity view of their own.
    void SetShotFilter(std::function<bool(const lib::rack::HexCellEntityPtr&)> filter) { filter_ = std::move(filter); }

    void Dispose() override;

private:
    void OnEntityViewShot(const lib::bubbleshooter::signals::EntityViewShotSignal& signal);
    void Land(const lib::bubbleshooter::signals::EntityViewShotSignal& signal, engine::Transform* view);

    di::SignalBus& signalBus_;
    IEntityViewManager& entityViews_;
    lib::rack::IGridManager& grid_;
    const BubbleShooterConfiguration& configuration_;
    const PresentationSettings& presentation_;
    std::function<bool(const lib::rack::HexCellEntityPtr&)> filter_;
    int flying_ = 0;
    bool disposed_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
