#pragma once
// What the player answers on the store's purchase sheet. The desktop store has no sheet of its
// own, so this policy stands for it: one decision for every purchase (approve when nothing else
// is set: a headless run buys), or a script of decisions taken in turn, the last one repeated.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/EnumNames.hpp"

namespace iap {

enum class PurchaseDecision { Approve, Cancel, Decline };
QB_ENUM_NAMES(PurchaseDecision, Approve, Cancel, Decline)

// "approve", "cancel" or "decline"; none for anything else.
std::optional<PurchaseDecision> ParsePurchaseDecision(std::string_view text);

class PurchaseSheetPolicy {
public:
    explicit PurchaseSheetPolicy(PurchaseDecision decision = PurchaseDecision::Approve) : standing_(decision) {}
    void SetDecision(PurchaseDecision decision);
    // Decisions for the next purchases, in order; after them the last one stands.
    void Script(std::deque<PurchaseDecision> decisions);
    // The answer for a purchase of the product.
    PurchaseDecision Decide(const std::string& productId);

private:
    PurchaseDecision standing_;
    std::deque<PurchaseDecision> scripted_;
};

}  // namespace iap
