#pragma once
// The continue offer and the retry popup of a headless level, as an answering policy. On
// DesperateBuyOfferSignal the offer comes into view (DesperateBuyOfferedSignal) and, after its
// answer delay (next frame when instant), answers as the policy says: an acceptance fires
// DesperateBuyPurchasedSignal with the item data of the answer, a refusal opens the retry popup
// (RetryPopupOpenedSignal). A continue-offer popup that comes into view takes the waiting answer
// over (TakeOffer) and gives it itself when the player has seen it (Answer).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/headless/PresentationTiming.hpp"
#include "level/signals/DesperateBuyItemData.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

enum class DesperateBuyAnswer : std::int32_t {
    AcceptExtraBubbles = 0,
    AcceptGrulkPowers = 1,
    AcceptExtraTime = 2,
    Refuse = 3
};
QB_ENUM_NAMES(DesperateBuyAnswer, AcceptExtraBubbles, AcceptGrulkPowers, AcceptExtraTime, Refuse)

class DesperateBuyPopupPolicy final : public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, const PresentationSettings&>;
    using Interfaces = di::Interfaces<di::IDisposable>;

    // Subscribes through the level bus (the offer signal is a project signal).
    DesperateBuyPopupPolicy(di::SignalBus& signalBus, const PresentationSettings& presentation);
    ~DesperateBuyPopupPolicy() override;
    DesperateBuyPopupPolicy(const DesperateBuyPopupPolicy&) = delete;
    DesperateBuyPopupPolicy& operator=(const DesperateBuyPopupPolicy&) = delete;

    // The answer to every later offer, until the answer list (if any) runs out.
    void SetAnswer(DesperateBuyAnswer answer) { answer_ = answer; }
    // Answers for the next offers in order; once used up, SetAnswer's answer applies.
    void SetAnswers(std::vector<DesperateBuyAnswer> answers) { answers_ = std::move(answers); }
    // What each acceptance grants.
    std::int32_t extraBubbles = 5;
    std::int32_t grulkPowers = 1;
    float extraTime = 15.0f;
    std::string catalogItem = "DesperateBuy";

    // The answers given so far, in order.
    const std::vector<DesperateBuyAnswer>& Given() const { return given_; }

    // The answer of the offer waiting for its delay, which the caller now gives itself (Answer);
    // nothing when no offer waits. The policy then no longer answers that offer on its own.
    std::optional<DesperateBuyAnswer> TakeOffer();
    // Gives an answer: an acceptance fires DesperateBuyPurchasedSignal, a refusal opens the retry
    // popup.
    void Answer(DesperateBuyAnswer answer);
    // Records a refusal whose retry popup the caller opens itself (that popup announces itself
    // with RetryPopupOpenedSignal as it appears).
    void RecordRefusal() { given_.push_back(DesperateBuyAnswer::Refuse); }

    // The item data an acceptance grants (all zero for a refusal).
    lib::bubbleshooter::DesperateBuyItemData ItemDataFor(DesperateBuyAnswer answer) const;

    void Dispose() override;

private:
    void OnDesperateBuyOffer();
    DesperateBuyAnswer NextAnswer();

    di::SignalBus& signalBus_;
    const PresentationSettings& presentation_;
    DesperateBuyAnswer answer_ = DesperateBuyAnswer::Refuse;
    std::vector<DesperateBuyAnswer> answers_;
    std::size_t nextAnswer_ = 0;
    std::vector<DesperateBuyAnswer> given_;
    std::optional<DesperateBuyAnswer> waiting_;
    tween::Tween waitingAnswer_;
    bool disposed_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
