#pragma once
// Draws the aiming guide of each predicted shot: the aiming effect at the launcher, a line of at
// most the configured length along the flight path, fading and narrowing by the configured curves,
// and a point at every bounce and at the end. Hidden when aiming is cancelled.
#include <vector>

#include "level/presentation/AimLineConfiguration.hpp"
#include "level/presentation/IAimLineView.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct ShotPredictionSignal;
struct AimingCancelledSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::bubbleshooter {

class AimLineManager final : public di::IInitializable {
public:
    using Inject = di::Deps<di::SignalBus&, const AimLineConfiguration&, IAimLineViewFactory&>;
    using Interfaces = di::Interfaces<di::IInitializable>;

    AimLineManager(di::SignalBus& signalBus, const AimLineConfiguration& configuration, IAimLineViewFactory& views);
    ~AimLineManager() override;
    AimLineManager(const AimLineManager&) = delete;
    AimLineManager& operator=(const AimLineManager&) = delete;

    // Makes the aim-line view, prepares and hides its segments, and starts listening.
    void Initialize() override;

    // Resets the shown segments, hides every segment and point, switches the aiming effect off.
    void Hide();
    // Draws the path of the waypoints for the shot entity; fewer than two waypoints change nothing,
    // and a line type without a setup (logged) hides the line.
    void Draw(const lib::rack::HexCellEntityPtr& shotEntity, const std::vector<engine::Vector3>& waypoints);

    int PointCount() const { return static_cast<int>(points_.size()); }

private:
    void OnShotPrediction(const lib::bubbleshooter::signals::ShotPredictionSignal& signal);
    void OnAimingCancelled(const lib::bubbleshooter::signals::AimingCancelledSignal& signal);
    void ShowPoints(const std::vector<engine::Vector3>& waypoints, engine::Color color);
    void ShowSegments(AimLineType type, const std::vector<engine::Vector3>& waypoints, engine::Color color);

    di::SignalBus& signalBus_;
    const AimLineConfiguration& configuration_;
    IAimLineViewFactory& views_;
    IAimLineView* aimLine_ = nullptr;
    std::vector<ILineSegmentView*> segments_;
    std::vector<IAimLinePointView*> points_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
