/*
 * Draws the aim line for each predicted shot and hides it when aiming is cancelled. Initialize
 * makes the line view and prepares its segments before subscribing, so a prediction finds them
 * ready. Drawing picks the line type and colour from the shot entity, places a point at each later
 * waypoint, and then spends a limited length over the segments. The segments come with the line
 * view, while points are created on demand and reused.
 */
#include "level/presentation/AimLineManager.hpp"

#include <algorithm>

#include "board/components/IPowerUpGroupComponent.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

namespace {
// A null entity counts as a plain bubble and gets the default line.
AimLineType TypeOf(const lib::rack::HexCellEntityPtr& entity) {
    const bool powerUp = entity && entity->HasComponentGroup<lib::rack::components::IPowerUpGroupComponent>();
    return powerUp ? AimLineType::PowerUpAimLine : AimLineType::DefaultAimLine;
}

// Replaces the alpha, so a configured colour's own alpha has no effect on the segments.
engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Each waypoint is paired with the one before it, so an empty or single-point path has length 0.
float PolylineLength(const std::vector<engine::Vector3>& waypoints) {
    float length = 0.0f;
    for (std::size_t i = 1; i < waypoints.size(); ++i) length += engine::Vector3::Distance(waypoints[i - 1], waypoints[i]);
    return length;
}
}  // namespace

AimLineManager::AimLineManager(di::SignalBus& signalBus, const AimLineConfiguration& configuration,
                               IAimLineViewFactory& views)
    : signalBus_(signalBus), configuration_(configuration), views_(views) {}

AimLineManager::~AimLineManager() {
    if (!subscribed_) return;
    signalBus_.TryUnsubscribe<signals::ShotPredictionSignal>(this, &AimLineManager::OnShotPrediction);
    signalBus_.TryUnsubscribe<signals::AimingCancelledSignal>(this, &AimLineManager::OnAimingCancelled);
}

void AimLineManager::Initialize() {
    aimLine_ = views_.CreateAimLine(configuration_.aimLinePrefab);
    if (aimLine_) {
        segments_ = aimLine_->LineSegments();
        for (auto* segment : segments_) segment->InitLineSegment();
    } else {
        engine::Log::Error("The aim line could not be made; no aim line is drawn in this level");
    }
    Hide();
    // Keeps a repeated Initialize from registering the handlers a second time.
    if (subscribed_) return;
    signalBus_.Subscribe<signals::ShotPredictionSignal>(this, &AimLineManager::OnShotPrediction);
    signalBus_.Subscribe<signals::AimingCancelledSignal>(this, &AimLineManager::OnAimingCancelled);
    subscribed_ = true;
}

void AimLineManager::OnShotPrediction(const signals::ShotPredictionSignal& signal) {
    // Stands in for a missing waypoint list; Draw ignores it because it has fewer than two points.
    static const std::vector<engine::Vector3> none;
    const auto& shot = signal.ShotModel;
    Draw(shot.ShotEntity, shot.Waypoints ? *shot.Waypoints : none);
}

void AimLineManager::OnAimingCancelled(const signals::AimingCancelledSignal&) { Hide(); }

void AimLineManager::Hide() {
    for (auto* segment : segments_) {
        if (segment->IsVisible()) segment->ResetLineSegment();
        segment->SetVisible(false);
    }
    for (auto* point : points_) point->SetActive(false);
    if (aimLine_) aimLine_->Toggle(false);
}

void AimLineManager::Draw(const lib::rack::HexCellEntityPtr& shotEntity, const std::vector<engine::Vector3>& waypoints) {
    // Fewer than two waypoints make no segment, and whatever was drawn before stays as it is.
    if (waypoints.size() < 2 || !aimLine_) return;
    const AimLineType type = TypeOf(shotEntity);
    // Checked once up front, so the material and width lookups below find their setup and do not
    // log an error for every segment.
    if (!configuration_.GetSetup(type)) {
        Hide();
        return;
    }
    const engine::Color color = configuration_.GetColor(shotEntity);
    aimLine_->Toggle(true);
    aimLine_->AimAt(waypoints[0], waypoints[1]);
    aimLine_->SetVfxColor(color);
    aimLine_->SetTrail(configuration_.GetTrailMaterial(type));
    aimLine_->SetSwirl(type == AimLineType::PowerUpAimLine);
    ShowPoints(waypoints, color);
    ShowSegments(type, waypoints, color);
}

void AimLineManager::ShowPoints(const std::vector<engine::Vector3>& waypoints, engine::Color color) {
    // The pool only grows: a longer path adds points and a shorter one hides the surplus. If a
    // point cannot be made, the line is drawn with those that exist.
    while (points_.size() < waypoints.size()) {
        auto* point = views_.CreatePoint(configuration_.aimLinePointPrefab);
        if (!point) break;
        points_.push_back(point);
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Index 0 is where the path starts and gets no visible point, but its slot is kept so that
        // points and waypoints share an index. Three waypoints show points 1 and 2.
        const bool shown = i > 0 && i < waypoints.size();
        if (shown) {
            points_[i]->SetPosition(waypoints[i]);
            points_[i]->SetColor(color);
        }
        points_[i]->SetActive(shown);
    }
}

void AimLineManager::ShowSegments(AimLineType type, const std::vector<engine::Vector3>& waypoints, engine::Color color) {
    const std::string material = configuration_.GetLineSegmentMaterial(type);
    for (auto* segment : segments_) segment->UpdateMaterial(material);

    const float drawn = std::min(PolylineLength(waypoints), configuration_.aimLineNormalLength);
    const auto& opacity = configuration_.aimLineOpacityOverLength;
    float budget = drawn;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        auto* segment = segments_[i];
        // Written as a negation so that a NaN budget also hides the segment. Segment i joins
        // waypoints i and i + 1, so a path of four waypoints uses at most three segments.
        if (!(budget > 0.0f) || i + 1 >= waypoints.size()) {
            segment->ResetLineSegment();
            segment->SetVisible(false);
            continue;
        }
        engine::Vector3 start = waypoints[i];
        engine::Vector3 end = waypoints[i + 1];
        const engine::Vector3 direction = (end - start).Normalized();
        if (i == 0) start = start + direction * configuration_.firstSegmentOffsetFromCenter;
        const float length = engine::Vector3::Distance(start, end);
        float remaining = budget - length;
        // The line ends inside this segment, so it is cut to what is left. With 15 to draw, no
        // offset and two stretches of 10, the first segment leaves 5, the second is cut to 5, and
        // any further segment is hidden.
        if (budget < length) {
            end = start + direction * budget;
            remaining = 0.0f;
        }
        // Positions run from 0 at the start to 1 at the full drawn length: in that example the
        // first segment covers 0 to 0.67 and the second 0.67 to 1. The division is sound because a
        // positive budget here means drawn is positive too.
        const float from = 1.0f - budget / drawn;
        const float to = 1.0f - remaining / drawn;
        segment->SetLinePoints(start, end, configuration_.GetLineSegmentWidth(type, from),
                               configuration_.GetLineSegmentWidth(type, to), WithAlpha(color, opacity.Evaluate(from)),
                               WithAlpha(color, opacity.Evaluate(to)));
        segment->SetVisible(true);
        // The next segment starts at the position where this one ended, so width and opacity carry
        // on across the joint without a jump.
        budget = remaining;
    }
}

}  // namespace kq::qb::bubbleshooter
