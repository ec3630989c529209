/*
 * Shows the lives service's state in labels and icons, and redraws whenever the service's update
 * signal arrives. A flight takes over the counter: StartDoobering sets flying_, the arrivals write
 * the number themselves, and UpdateView leaves it alone until the flight ends. The service is read
 * only; the view never changes the number of lives.
 */
#include "ui/hud/LifeView.hpp"

#include <algorithm>

#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/text/Duration.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/doobering/FlightTally.hpp"
#include "ui/doobering/IconFlight.hpp"

namespace qb::ui::metagame {

namespace {
void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
}  // namespace

void LifeView::Construct(const kq::lib::backend::ILivesService& livesService, di::SignalBus& signalBus,
                         const IRewardChestService* rewardChestService, const doobering::DooberingService* dooberingService) {
    livesService_ = &livesService;
    signalBus_ = &signalBus;
    rewardChestService_ = rewardChestService;
    dooberingService_ = dooberingService;
}

void LifeView::Start() {
    if (signalBus_ != nullptr) signalBus_->Subscribe<kq::lib::backend::UpdatedLivesSignal>(this, [this] { UpdateView(); });
    UpdateView();
    if (emitterLabel != nullptr) emitterLabel->SetText("");
}

void LifeView::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) signalBus_->TryUnsubscribe<kq::lib::backend::UpdatedLivesSignal>(this);
}

// The chest and fly-to services are optional; a null one does not hold the counter.
bool LifeView::HoldCounter() const {
    return flying_ || (rewardChestService_ != nullptr && rewardChestService_->HasReward()) ||
           (dooberingService_ != nullptr && dooberingService_->SequenceIsRunning());
}

void LifeView::UpdateView() {
    if (livesService_ == nullptr) return;
    // Unlimited lives hide the counter and the full text, so the rest of the method is skipped.
    if (livesService_->HasUnlimitedLives()) {
        if (icon != nullptr) icon->SetSprite(iconUnlimited);
        if (iconOverlay != nullptr) iconOverlay->SetSprite(iconUnlimited);
        Show(lifesTimerObject, true);
        if (lifesTimer != nullptr) lifesTimer->SetText(kq::lib::Duration::Format(livesService_->SecondsToUnlimitedLivesEnd(), true));
        Show(lifesFullTextObject, false);
        Show(lifesCounterObject, false);
        return;
    }
    if (icon != nullptr) icon->SetSprite(iconNormal);
    if (iconOverlay != nullptr) iconOverlay->SetSprite(iconNormal);
    const bool full = livesService_->AreLivesFull();
    Show(lifesTimerObject, !full);
    Show(lifesFullTextObject, full);
    Show(lifesCounterObject, true);
    // Only the number is held back. Icons, timer and visibility still follow the service during a
    // flight.
    if (!HoldCounter() && lifesCounter != nullptr) lifesCounter->SetText(std::to_string(livesService_->Lives()));
    if (!full && lifesTimer != nullptr) lifesTimer->SetText(kq::lib::Duration::Format(livesService_->SecondsToNextLife(), true));
}

void LifeView::StartDoobering(std::shared_ptr<doobering::IDooberPayload> payload, std::function<void()> onDooberComplete) {
    const auto* lives = dynamic_cast<const doobering::LifeDooberPayload*>(payload.get());
    if (lives == nullptr || lives->Amount <= 0 || livesService_ == nullptr) {
        if (onDooberComplete) onDooberComplete();
        return;
    }
    const int amount = lives->Amount;
    IsDoobering = true;
    flying_ = true;
    // The service already includes the new lives when the flight starts: with 5 lives and an
    // amount of 2, the counter starts at 3.
    const int startShown = livesService_->Lives() - amount;
    if (lifesCounter != nullptr) lifesCounter->SetText(std::to_string(startShown));
    // Two lives give 20 icons; six would give 60 and are cut to 50 with the default limit.
    const int count = std::min(amount * IconsPerLife, maxDooberObjects);
    if (emitterLabel != nullptr) emitterLabel->SetText(std::to_string(amount));
    auto arrived = std::make_shared<int>(0);
    doobering::FlyIcons(
        dooberEmitter, dooberTarget, count,
        [this, arrived, amount, count, startShown](int) {
            // For those two lives and 20 icons the counter stays at 3 for nine arrivals, shows 4
            // from the tenth and reaches 5 with the twentieth.
            const int shown = startShown + doobering::FlightTally(amount, count, ++*arrived);
            if (lifesCounter != nullptr) lifesCounter->SetText(std::to_string(shown));
        },
        [this, alive = Token(), onDooberComplete = std::move(onDooberComplete)] {
            // Tested before any member is used, since the view may be destroyed while icons are
            // still flying.
            if (!alive.Alive()) return;
            IsDoobering = false;
            flying_ = false;
            // Read from the service again, because the number may have changed during the flight
            // while updates to the counter were held back.
            if (lifesCounter != nullptr && livesService_ != nullptr) lifesCounter->SetText(std::to_string(livesService_->Lives()));
            if (onDooberComplete) onDooberComplete();
        });
}

}  // namespace qb::ui::metagame
