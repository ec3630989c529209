#pragma once
// The launcher: the loaded bubbles (index 0 the primary, the one shot; at most two), the bubbles left
// for the level (-1 unlimited) and the launcher view, kept in step with the level's signals.
#include <cstdint>
#include <functional>
#include <vector>

#include "board/PowerUpType.hpp"
#include "board/colors/IColorProvider.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "level/hopper/HopperBubbleProvider.hpp"
#include "level/hopper/IHopperView.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IPowerUpsService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::lib::bubbleshooter::signals {
struct BubbleHitRackSignal;
struct RequestPowerUpForHopperSignal;
struct AddBubblesToHopperSignal;
struct RemainingBubblesChangedSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::bubbleshooter {

struct HopperManagerDeps {
    di::SignalBus& signalBus;
    HopperBubbleProvider& provider;
    lib::rack::IColorProvider& colorProvider;
    lib::rack::RackEntityFactory& entityFactory;
    const BubbleShooterConfiguration& configuration;
    IPowerUpsService& powerUps;
    IEntityViewManager& entityViews;
    IHopperViewFactory& hopperViewFactory;
    ICameraRigTransform& cameraRig;
    // The pauses between the end-of-level launches of the leftover bubbles.
    const VfxManagerConfiguration& vfxConfiguration;
};

class HopperManager final {
public:
    static constexpr int INITIAL_NUMBER_OF_BUBBLES_IN_HOPPER = 2;

    explicit HopperManager(HopperManagerDeps deps);
    ~HopperManager();
    HopperManager(const HopperManager&) = delete;
    HopperManager& operator=(const HopperManager&) = delete;

    // Starts the provider, sets the count, makes the (hidden) view and loads the launcher.
    void Initialize(const qb::level::LevelModel& levelModel);

    lib::rack::HexCellEntityPtr PrimaryEntity() const;
    const std::vector<lib::rack::HexCellEntityPtr>& EntitiesInHopper() const { return entitiesInHopper_; }
    std::int32_t RemainingBubbles() const { return remainingBubbles_; }
    // Never changes -1; fires RemainingBubblesChangedSignal on a change.
    void SetRemainingBubbles(std::int32_t value);
    bool HasInfiniteBubbles() const { return remainingBubbles_ == -1; }
    bool GotBubbles() const { return remainingBubbles_ > 0 || remainingBubbles_ == -1; }
    bool IsAnimating() const { return isAnimating_; }
    bool LowBubblesWarning() const { return lowBubblesWarning_; }
    int TotalHopperSlots() const { return totalHopperSlots_; }
    engine::Vector3 ShootingBubblePosition() const;
    bool IsTouchInsideHopper(engine::Vector3 worldPosition) const;
    // The centre of the launcher's touch zone (the launcher view's position; the loaded bubble sits above it).
    engine::Vector3 TouchZoneCentre() const;

    // With two or more loaded, the primary goes to the end of the list.
    void RotateBubbles(bool animate);
    void ShowHopper(bool show);
    // Takes bubbles away for the hopper thief; each flies to where the thief stands now in 0.3 s.
    void AnimateStolenBubbles(std::int32_t amount, const engine::Transform& thiefTransform);
    // Adds one bubble from the provider behind the loaded ones.
    void RefillHopper();
    // The end-of-level launch: with bubbles left (not unlimited), stops the low-bubbles check and
    // launches each leftover bubble in turn, the k-th (k >= 1) after a pause of
    // BubbleCelebrationDelayByAmount at k, counting down as it goes; onComplete runs right after
    // the last launch. With none left or an unlimited launcher onComplete runs at once.
    void LaunchRemainingHopperBubbles(std::function<void()> onComplete);

    IHopperView* HopperView() const { return hopperView_; }

private:
    void OnBubbleHitRack(const lib::bubbleshooter::signals::BubbleHitRackSignal& signal);
    void OnRequestPowerUp(const lib::bubbleshooter::signals::RequestPowerUpForHopperSignal& signal);
    void OnRemovePowerup();
    void OnAddBubbles(const lib::bubbleshooter::signals::AddBubblesToHopperSignal& signal);
    void OnRemainingBubblesChanged(const lib::bubbleshooter::signals::RemainingBubblesChangedSignal& signal);

    // Loads min(2, remaining) bubbles (2 when unlimited) onto as many slots.
    void SetBubblesToHopper();
    // Every loaded bubble back onto the provider's scripted stack, so they return in the same order.
    void MoveBubblesBack();
    // Makes the entity's view under the launcher view at its origin and announces it.
    void PutViewIntoHopper(const lib::rack::HexCellEntityPtr& entity);
    void SetActiveSlots(int count);
    void PlaceViews();
    void ShowCount();
    void RecolorLoadedBubbles();
    // One leftover bubble leaves the launcher: a new view at the primary slot, announced for the
    // celebration, and one bubble less.
    void LaunchRemainingBubble();

    HopperManagerDeps deps_;
    std::vector<lib::rack::HexCellEntityPtr> entitiesInHopper_;
    std::int32_t remainingBubbles_ = 0;
    int totalHopperSlots_ = 0;
    bool lowBubblesWarning_ = false;
    std::int32_t thresholdForLowBubblesWarning_ = 0;
    float hopperTouchZoneRadiusSquared_ = 0.0f;
    bool isAnimating_ = false;
    IHopperView* hopperView_ = nullptr;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
