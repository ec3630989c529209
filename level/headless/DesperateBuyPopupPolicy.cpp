/*
 * Turns each continue offer into one pending answer, given later as a purchase or a refusal. The
 * offer handler picks the answer, keeps it in waiting_ and starts a delayed call. Either that call
 * or TakeOffer empties waiting_, so the same offer is not answered by both. Answer then records
 * the choice and fires the signal that follows from it.
 */
#include "level/headless/DesperateBuyPopupPolicy.hpp"

#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

DesperateBuyPopupPolicy::DesperateBuyPopupPolicy(di::SignalBus& signalBus, const PresentationSettings& presentation)
    : signalBus_(signalBus), presentation_(presentation) {
    signalBus_.Subscribe<signals::DesperateBuyOfferSignal>(this, &DesperateBuyPopupPolicy::OnDesperateBuyOffer);
}

DesperateBuyPopupPolicy::~DesperateBuyPopupPolicy() { Dispose(); }

void DesperateBuyPopupPolicy::Dispose() {
    // The destructor calls this too, so an earlier explicit Dispose must leave nothing to do
    // twice.
    if (disposed_) return;
    disposed_ = true;
    lifetime_.End();
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &DesperateBuyPopupPolicy::OnDesperateBuyOffer);
    }
}

lib::bubbleshooter::DesperateBuyItemData DesperateBuyPopupPolicy::ItemDataFor(DesperateBuyAnswer answer) const {
    lib::bubbleshooter::DesperateBuyItemData data;
    switch (answer) {
        case DesperateBuyAnswer::AcceptExtraBubbles: data.ExtraBubbles = extraBubbles; break;
        case DesperateBuyAnswer::AcceptGrulkPowers: data.GrulkPowers = grulkPowers; break;
        case DesperateBuyAnswer::AcceptExtraTime: data.ExtraTime = extraTime; break;
        case DesperateBuyAnswer::Refuse: break;
    }
    return data;
}

DesperateBuyAnswer DesperateBuyPopupPolicy::NextAnswer() {
    // With a list of AcceptExtraTime then Refuse, the first two offers get those and the third
    // gets answer_.
    if (nextAnswer_ < answers_.size()) return answers_[nextAnswer_++];
    return answer_;
}

void DesperateBuyPopupPolicy::OnDesperateBuyOffer() {
    const DesperateBuyAnswer answer = NextAnswer();
    waitingAnswer_.Kill();  // a new offer replaces one still waiting
    waiting_ = answer;
    signalBus_.Fire(signals::DesperateBuyOfferedSignal{});
    waitingAnswer_ = presentation_.After(presentation_.continueOfferAnswerDelay, [this] {
        // Empty if the offer was taken over while DesperateBuyOfferedSignal fired, before this
        // call existed to be killed.
        if (!waiting_) return;
        const DesperateBuyAnswer due = *waiting_;
        // Cleared before answering, so that an offer raised in response keeps its own waiting
        // answer.
        waiting_.reset();
        Answer(due);
    }, lifetime_.Token());
}

std::optional<DesperateBuyAnswer> DesperateBuyPopupPolicy::TakeOffer() {
    std::optional<DesperateBuyAnswer> taken = waiting_;
    waiting_.reset();
    waitingAnswer_.Kill();
    return taken;
}

void DesperateBuyPopupPolicy::Answer(DesperateBuyAnswer answer) {
    given_.push_back(answer);
    if (answer == DesperateBuyAnswer::Refuse) {
        signalBus_.Fire(signals::RetryPopupOpenedSignal{});
        return;
    }
    signals::DesperateBuyPurchasedSignal purchased;
    purchased.CatalogItem = catalogItem;
    purchased.DesperateBuyItemData = ItemDataFor(answer);
    signalBus_.Fire(purchased);
}

}  // namespace kq::qb::bubbleshooter
