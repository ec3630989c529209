/*
 * Keeps the queue of bubbles loaded in the launcher, their views and the count of bubbles left.
 * The front of entitiesInHopper_ is the next shot; the provider supplies new entries and takes
 * unused ones back. Signals drive most changes: a hit removes the front and refills, a power-up
 * request swaps the load for one power-up, and added or stolen bubbles empty the hopper, change
 * the count and reload. Initialize must run first, because it prepares the provider and creates
 * the view. A count of -1 stands for an endless supply and is never changed again.
 */
#include "level/hopper/HopperManager.hpp"

#include <algorithm>
#include <memory>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/signals/AddBubblesToHopperSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/PowerUpInsertedIntoHopperSignal.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::HexCellEntityPtr;

namespace {
// Flights run one after another, so three stolen bubbles take 3 x 0.3 = 0.9 in all.
constexpr float kStolenBubbleFlight = 0.3f;

// A null entity counts as no power-up.
bool IsPowerUp(const HexCellEntityPtr& entity) {
    return entity && entity->HasComponentGroup<lib::rack::components::IPowerUpGroupComponent>();
}
}  // namespace

HopperManager::HopperManager(HopperManagerDeps deps) : deps_(deps) {
    auto& bus = deps_.signalBus;
    bus.Subscribe<signals::BubbleHitRackSignal>(this, &HopperManager::OnBubbleHitRack);
    bus.Subscribe<signals::RequestPowerUpForHopperSignal>(this, &HopperManager::OnRequestPowerUp);
    bus.Subscribe<signals::RemovePowerupFromHopperSignal>(this, &HopperManager::OnRemovePowerup);
    bus.Subscribe<signals::AddBubblesToHopperSignal>(this, &HopperManager::OnAddBubbles);
    bus.Subscribe<signals::RemainingBubblesChangedSignal>(this, &HopperManager::OnRemainingBubblesChanged);
}

// LaunchRemainingHopperBubbles may already have dropped the last subscription, hence the Try form.
HopperManager::~HopperManager() {
    auto& bus = deps_.signalBus;
    bus.TryUnsubscribe<signals::BubbleHitRackSignal>(this, &HopperManager::OnBubbleHitRack);
    bus.TryUnsubscribe<signals::RequestPowerUpForHopperSignal>(this, &HopperManager::OnRequestPowerUp);
    bus.TryUnsubscribe<signals::RemovePowerupFromHopperSignal>(this, &HopperManager::OnRemovePowerup);
    bus.TryUnsubscribe<signals::AddBubblesToHopperSignal>(this, &HopperManager::OnAddBubbles);
    bus.TryUnsubscribe<signals::RemainingBubblesChangedSignal>(this, &HopperManager::OnRemainingBubblesChanged);
}

// The order matters: the provider needs the level before bubbles are drawn, and the view must
// exist before SetBubblesToHopper parents bubbles to it and fills its slots.
void HopperManager::Initialize(const qb::level::LevelModel& levelModel) {
    deps_.provider.SetLevelModel(levelModel);
    SetRemainingBubbles(levelModel.HopperModel.TotalEntityCount);

    thresholdForLowBubblesWarning_ = deps_.configuration.LowBubblesWarningThreshold();
    hopperView_ = &deps_.hopperViewFactory.CreateHopperView(deps_.cameraRig.RigTransform());
    auto& transform = hopperView_->GetTransform();
    transform.SetLocalPosition({0.0f, -deps_.configuration.HopperVerticalPosition(), 0.0f});
    auto world = transform.Position();
    // The offset above is relative to the camera rig; forcing world z to 0 keeps the rig's depth
    // out of the hopper's position.
    world.z = 0.0f;
    transform.SetPosition(world);

    const float radius = deps_.configuration.HopperTouchZoneRadius();
    hopperTouchZoneRadiusSquared_ = radius * radius;
    isAnimating_ = false;
    SetBubblesToHopper();
    ShowHopper(false);
}

HexCellEntityPtr HopperManager::PrimaryEntity() const {
    return entitiesInHopper_.empty() ? nullptr : entitiesInHopper_.front();
}

void HopperManager::SetRemainingBubbles(std::int32_t value) {
    // Once the count is -1 every later change is ignored, so callers may subtract without checking
    // for an endless hopper.
    if (value == remainingBubbles_ || remainingBubbles_ == -1) return;
    // Stored before the signal is fired, because OnRemainingBubblesChanged reads the field and not
    // the signal's value.
    remainingBubbles_ = value;
    deps_.signalBus.Fire(signals::RemainingBubblesChangedSignal{value});
}

engine::Vector3 HopperManager::ShootingBubblePosition() const {
    return hopperView_ ? hopperView_->LauncherSlotWorldPosition() : engine::Vector3{};
}

bool HopperManager::IsTouchInsideHopper(engine::Vector3 worldPosition) const {
    if (!hopperView_) return false;
    // Squares are compared to avoid a root: with radius 1.5 the limit is 2.25, and an offset of
    // (0.9, 1.2, 0) gives 0.81 + 1.44 = 2.25, still inside. The z difference counts too.
    return (worldPosition - TouchZoneCentre()).SqrMagnitude() <= hopperTouchZoneRadiusSquared_;
}

engine::Vector3 HopperManager::TouchZoneCentre() const {
    return hopperView_ ? hopperView_->GetTransform().Position() : engine::Vector3{};
}

void HopperManager::ShowHopper(bool show) {
    if (hopperView_) hopperView_->SetVisibility(show);
}

void HopperManager::SetActiveSlots(int count) {
    totalHopperSlots_ = count;
    if (hopperView_) hopperView_->SetActiveSlots(count);
}

// Expects an empty hopper, since RefillHopper appends; callers with loaded bubbles run
// MoveBubblesBack first. The slot count is capped by the bubbles left, so one remaining bubble
// gives one slot.
void HopperManager::SetBubblesToHopper() {
    const int slots = HasInfiniteBubbles() ? INITIAL_NUMBER_OF_BUBBLES_IN_HOPPER
                                           : std::clamp(remainingBubbles_, 0, INITIAL_NUMBER_OF_BUBBLES_IN_HOPPER);
    SetActiveSlots(slots);
    for (int i = 0; i < slots; ++i) RefillHopper();
    PlaceViews();
    ShowCount();
}

void HopperManager::RefillHopper() {
    auto entity = deps_.provider.GetNextBubble();
    PutViewIntoHopper(entity);
    entitiesInHopper_.push_back(std::move(entity));
}

// The view starts at the hopper's origin; PlaceViews has to follow to bring it to its slot.
void HopperManager::PutViewIntoHopper(const HexCellEntityPtr& entity) {
    auto& view = deps_.entityViews.CreateView(entity);
    engine::Transform* parent = hopperView_ ? &hopperView_->GetTransform() : nullptr;
    view.SetParent(parent, false);
    view.SetLocalPosition({});
    deps_.signalBus.Fire(signals::EntityViewPutIntoHopperSignal{entity, {}, parent});
}

void HopperManager::PlaceViews() {
    if (!hopperView_) return;
    const auto& positions = hopperView_->ActiveSlotsPosition();
    const auto& scales = hopperView_->ActiveSlotsScale();
    // Stops at the shorter of the two lists, so an entity without an active slot keeps its place.
    for (std::size_t i = 0; i < entitiesInHopper_.size() && i < positions.size(); ++i) {
        if (auto* view = deps_.entityViews.GetView(entitiesInHopper_[i])) {
            view->SetLocalPosition(positions[i]);
            if (i < scales.size()) view->SetLocalScale(scales[i]);
        }
    }
}

void HopperManager::ShowCount() {
    if (hopperView_) hopperView_->SetBubbleRemainingCount(remainingBubbles_);
}

// Works from back to front so that the front bubble ends on top of the provider's stack. A hopper
// of A, B is returned as B, then A, and the next reload gives A, B again.
void HopperManager::MoveBubblesBack() {
    while (!entitiesInHopper_.empty()) {
        auto entity = entitiesInHopper_.back();
        deps_.entityViews.RemoveView(entity);
        entitiesInHopper_.pop_back();
        deps_.provider.MoveBubblesBack(entity);
    }
}

// Signals only when the state flips: with a threshold of 5, going from 6 to 5 turns the warning
// on, 5 to 4 is silent, and a rise to 8 turns it off.
void HopperManager::OnRemainingBubblesChanged(const signals::RemainingBubblesChangedSignal&) {
    const bool wanted = remainingBubbles_ <= thresholdForLowBubblesWarning_;
    if (wanted == lowBubblesWarning_ || HasInfiniteBubbles()) return;
    lowBubblesWarning_ = wanted;
    if (hopperView_) hopperView_->SetLowBubblesWarning(wanted);
    deps_.signalBus.Fire(signals::LowBubblesWarningChangedSignal{wanted});
}

void HopperManager::OnBubbleHitRack(const signals::BubbleHitRackSignal&) {
    if (entitiesInHopper_.empty()) return;
    const auto shot = entitiesInHopper_.front();
    entitiesInHopper_.erase(entitiesInHopper_.begin());
    deps_.signalBus.Fire(signals::EntityViewRemovedFromHopperSignal{shot});

    // A power-up does not use up a bubble. It was the only entry, so the hopper is empty here and
    // gets a full load.
    if (IsPowerUp(shot)) {
        SetBubblesToHopper();
        return;
    }
    SetRemainingBubbles(remainingBubbles_ - 1);
    // The count includes loaded bubbles. With two slots, going from 5 to 4 refills; going from 2
    // to 1 does not, because the last bubble is already loaded, and the slots shrink to one below.
    if (HasInfiniteBubbles() || remainingBubbles_ >= totalHopperSlots_) RefillHopper();
    const int loaded = static_cast<int>(entitiesInHopper_.size());
    if (loaded != totalHopperSlots_) SetActiveSlots(loaded);
    PlaceViews();
    ShowCount();
    RecolorLoadedBubbles();
}

// Runs after each normal shot, since that shot may have removed a colour from the board. Loaded
// bubbles of a vanished colour get an available one; entities without a colour component are left
// alone.
void HopperManager::RecolorLoadedBubbles() {
    const auto& available = deps_.colorProvider.AvailableColors();
    for (const auto& entity : entitiesInHopper_) {
        const auto color = entity->GetComponent<lib::rack::components::BubbleColorComponent>();
        if (!color || std::find(available.begin(), available.end(), color->Color) != available.end()) continue;
        color->Color = deps_.colorProvider.GetRandomAvailableColor();
        deps_.signalBus.Fire(signals::EntityViewColorChangedSignal{entity});
    }
}

void HopperManager::RotateBubbles(bool animate) {
    if (entitiesInHopper_.size() <= 1) return;
    // The front goes to the end: A, B, C becomes B, C, A. The list is already in its new order
    // when the animation starts.
    std::rotate(entitiesInHopper_.begin(), entitiesInHopper_.begin() + 1, entitiesInHopper_.end());
    if (!animate || !hopperView_ || entitiesInHopper_.size() != 2) {
        PlaceViews();
        return;
    }
    // Stays set until the view reports the end of the animation; the unanimated path never sets
    // it.
    isAnimating_ = true;
    std::vector<engine::Transform*> views;
    for (const auto& entity : entitiesInHopper_) views.push_back(deps_.entityViews.GetView(entity));
    hopperView_->AnimSlotsScaling();
    hopperView_->AnimTwoBubblesRotation(std::move(views), [this] { isAnimating_ = false; });
}

// The reply is fired in every case. Both flags stay false when the hopper is empty or already
// holds a power-up; notEnough is set only when the player has none of the type and it is not
// unlimited.
void HopperManager::OnRequestPowerUp(const signals::RequestPowerUpForHopperSignal& signal) {
    const auto type = signal.powerUpType;
    bool inserted = false;
    bool notEnough = false;
    if (!entitiesInHopper_.empty() && !IsPowerUp(PrimaryEntity())) {
        if (deps_.powerUps.GetPowerUpAmount(type) >= 1 || deps_.powerUps.IsPowerupUnlimited(type)) {
            // The loaded bubbles go back to the provider, so they return in the same order after
            // the power-up, which then stands alone in a single slot.
            MoveBubblesBack();
            SetActiveSlots(1);
            auto powerUp = deps_.entityFactory.GetPowerUpEntity(type);
            PutViewIntoHopper(powerUp);
            entitiesInHopper_.insert(entitiesInHopper_.begin(), powerUp);
            PlaceViews();
            inserted = true;
        } else {
            notEnough = true;
        }
    }
    deps_.signalBus.Fire(signals::PowerUpInsertedIntoHopperSignal{type, inserted, notEnough});
}

void HopperManager::OnRemovePowerup() {
    if (entitiesInHopper_.empty()) return;
    const auto primary = entitiesInHopper_.front();
    deps_.entityViews.RemoveView(primary);
    entitiesInHopper_.erase(entitiesInHopper_.begin());
    // The reload appends, so it relies on the power-up having been the sole entry, as
    // OnRequestPowerUp leaves it.
    SetBubblesToHopper();
}

void HopperManager::OnAddBubbles(const signals::AddBubblesToHopperSignal& signal) {
    if (HasInfiniteBubbles()) {
        engine::Log::Warning("You can't add bubbles to an infinite hopper ;)");
        return;
    }
    // Emptying first lets the reload choose the slot count afresh, so a hopper that had shrunk to
    // one slot can grow again.
    MoveBubblesBack();
    SetRemainingBubbles(remainingBubbles_ + signal.Amount);
    SetBubblesToHopper();
}

void HopperManager::AnimateStolenBubbles(std::int32_t amount, const engine::Transform& thiefTransform) {
    const engine::Vector3 thiefPosition = thiefTransform.Position();
    MoveBubblesBack();
    std::int32_t stolen = 0;
    if (HasInfiniteBubbles()) {
        engine::Log::Warning("You can't remove bubbles from an infinite hopper ;)");
    } else {
        // No more than what is left can be taken: 5 asked with 3 remaining steals 3 and leaves 0.
        stolen = std::min(amount, remainingBubbles_);
        SetRemainingBubbles(remainingBubbles_ - stolen);
    }
    // The hopper reloads before the flights are set up, so it keeps the bubbles that were next in
    // line and the thief gets those after them.
    SetBubblesToHopper();
    if (stolen <= 0) return;

    const engine::Vector3 start = hopperView_ ? hopperView_->GetTransform().Position() : engine::Vector3{};
    auto sequence = tween::NewSequence();
    for (std::int32_t i = 0; i < stolen; ++i) {
        // The flying view is made when its move starts, so it is the bubble after the reloaded ones.
        auto flying = std::make_shared<std::pair<HexCellEntityPtr, engine::Transform*>>();
        sequence.AppendCallback([this, flying, start] {
            flying->first = deps_.provider.GetNextBubble();
            flying->second = &deps_.entityViews.CreateView(flying->first);
            flying->second->SetPosition(start);
            deps_.signalBus.Fire(lib::audio::PlayAudioEventSignal("fx_thief_suck_bubble"));
        });
        sequence.Append(tween::To<engine::Vector3>(
            [flying, start] { return flying->second ? flying->second->Position() : start; },
            [flying](engine::Vector3 position) {
                if (flying->second) flying->second->SetPosition(position);
            },
            thiefPosition, kStolenBubbleFlight));
        sequence.AppendCallback([this, flying] {
            deps_.entityViews.RemoveView(flying->first);
            // Cleared because the view is gone; the tween's getter and setter check it before use.
            flying->second = nullptr;
        });
    }
}

void HopperManager::LaunchRemainingHopperBubbles(std::function<void()> onComplete) {
    // A fixed copy, because each launch lowers remainingBubbles_ while the sequence plays.
    const std::int32_t leftover = remainingBubbles_;
    if (leftover == 0 || leftover == -1) {
        if (onComplete) onComplete();
        return;
    }
    // The countdown to 0 would otherwise switch on the low-bubbles warning during the celebration.
    deps_.signalBus.TryUnsubscribe<signals::RemainingBubblesChangedSignal>(this,
                                                                           &HopperManager::OnRemainingBubblesChanged);
    const auto& delays = deps_.vfxConfiguration.BubbleCelebrationDelayByAmount();
    auto sequence = tween::NewSequence();
    for (std::int32_t i = 0; i < leftover; ++i) {
        // Intervals add up: with three bubbles the launches come at 0, d(1) and d(1) + d(2), where
        // d is the curve's value, with negative values taken as 0.
        if (i > 0) sequence.AppendInterval(std::max(0.0f, delays.Evaluate(static_cast<float>(i))));
        sequence.AppendCallback([this] { LaunchRemainingBubble(); });
    }
    // The callbacks use this object, so the sequence is tied to its lifetime token.
    sequence.SetLink(lifetime_.Token());
    if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void HopperManager::LaunchRemainingBubble() {
    auto entity = deps_.provider.GetNextBubble();
    engine::Vector3 position{};
    engine::Transform* parent = nullptr;
    if (hopperView_) {
        const auto& slots = hopperView_->ActiveSlotsPosition();
        position = hopperView_->GetTransform().Position() + (slots.empty() ? engine::Vector3{} : slots.front());
        // The bubble is parented beside the hopper, not under it, so its position is set in world
        // space from the first slot.
        parent = hopperView_->GetTransform().Parent();
    }
    auto& view = deps_.entityViews.CreateView(entity);
    view.SetParent(parent, false);
    view.SetPosition(position);
    deps_.signalBus.Fire(signals::EntityViewPutIntoHopperSignal{entity, position, parent});
    deps_.signalBus.Fire(signals::EntityViewRemainingInHopperLaunchSignal{entity});
    SetRemainingBubbles(remainingBubbles_ - 1);
    ShowCount();
}

}  // namespace kq::qb::bubbleshooter
