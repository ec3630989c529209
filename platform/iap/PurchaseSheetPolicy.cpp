/*
 * Reads decisions from text and answers purchases from a script until it runs out, then from a
 * standing decision.
 */
#include "platform/iap/PurchaseSheetPolicy.hpp"

namespace iap {

std::optional<PurchaseDecision> ParsePurchaseDecision(std::string_view text) {
    if (text == "approve") return PurchaseDecision::Approve;
    if (text == "cancel") return PurchaseDecision::Cancel;
    if (text == "decline") return PurchaseDecision::Decline;
    return std::nullopt;
}

void PurchaseSheetPolicy::SetDecision(PurchaseDecision decision) {
    standing_ = decision;
    scripted_.clear();
}

void PurchaseSheetPolicy::Script(std::deque<PurchaseDecision> decisions) { scripted_ = std::move(decisions); }

PurchaseDecision PurchaseSheetPolicy::Decide(const std::string&) {
    if (scripted_.empty()) return standing_;
    const PurchaseDecision next = scripted_.front();
    scripted_.pop_front();
    // The last scripted answer becomes the standing one: after a script of Cancel, Approve, the
    // first purchase is cancelled and all later ones are approved.
    if (scripted_.empty()) standing_ = next;
    return next;
}

}  // namespace iap
