/*
 * Turns offer data into live offers and answers whether their conditions hold. Class names must
 * first be resolved to type ids through Resolve, since the factory creates from those ids alone;
 * it then parses the configuration and hands the offer its conditions and id. The conditions look
 * at the purchase records at each query, so nothing has to be refreshed after a purchase.
 */
#include "backend/shop/Offers.hpp"

#include <algorithm>
#include <cctype>

#include "backend/shop/IShopItemProvider.hpp"
#include "backend/shop/ShopService.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::shop {
namespace {

// The configuration read from a non-empty text (kept when it does not read).
template <class T>
void ReadConfiguration(const std::string& data, std::shared_ptr<SpecialOfferConfiguration>& config) {
    if (data.empty()) return;
    // A failed read leaves the earlier pointer alone, so the callers' null test tells whether a
    // configuration is held, not whether this text was read.
    if (auto read = serialization::JsonRecord::FromJson<T>(data)) config = std::make_shared<T>(std::move(*read));
}

}  // namespace

bool SpecialOfferConfiguration::HasDiscount() const {
    return std::any_of(discountItemID.begin(), discountItemID.end(),
                       [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

void ConditionalOfferData::Resolve(const registry::ClassRegistry& registry) {
    // An empty name gives no type without asking the registry. Create later turns a missing offer
    // type into no offer at all, but a missing condition type into one skipped condition.
    Type = type.empty() ? std::nullopt : registry.Resolve(type);
    for (auto& condition : conditions) condition.Type = condition.type.empty() ? std::nullopt : registry.Resolve(condition.type);
}

bool ConditionalOffer::ParseConfigurationData(const std::string& data) {
    ReadConfiguration<ConditionalOfferConfiguration>(data, config_);
    return config_ != nullptr;
}

bool ConditionalOffer::IsConditionMet() const {
    if (!conditions_) {
        engine::Log::Error("Fill Conditions to provide correct IsConditionMet Check");
        return true;
    }
    return std::all_of(conditions_->begin(), conditions_->end(),
                       [this](const auto& condition) { return condition->IsConditionMet(*this); });
}

bool AnyPurchaseCondition::IsConditionMet(const IConditionalOffer&) const { return shop_.HasPurchaseRecords(); }

bool BeginnersCondition::IsConditionMet(const IConditionalOffer& offer) const {
    // Without a configuration there is no item id to look up, so the condition counts as met.
    if (!offer.Config()) return true;
    return !provider_.GetLastPurchaseInfo(offer.Config()->catalogItemID);
}

template <class T>
std::unique_ptr<T> CustomConditionalOfferFactory::Make(registry::TypeId type) {
    const auto& classes = registry::BoundRegistry(container_);
    const auto* entry = classes.Find(type);
    // The contract is found before anything is created, so a class not registered as a T makes no
    // object. The contract's cast then gives the pointer to the T part of the new object, which
    // the unique_ptr takes over.
    const auto* contract = entry && entry->CreateInjected ? entry->ContractOf(registry::TypeIdOf<T>()) : nullptr;
    if (!contract) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(contract->Cast(entry->CreateInjected(container_))));
}

std::unique_ptr<IConditionalOffer> CustomConditionalOfferFactory::Create(const ConditionalOfferData& data) {
    if (!data.Type) return nullptr;
    auto offer = Make<IConditionalOffer>(*data.Type);
    if (!offer) return nullptr;
    // An entry without a configuration cannot be tied to a catalogue item.
    if (!offer->ParseConfigurationData(data.data)) return nullptr;
    std::vector<std::shared_ptr<ICondition>> conditions;
    for (const auto& condition : data.conditions) {
        auto made = condition.Type ? Make<ICondition>(*condition.Type) : nullptr;
        if (!made) {
            engine::Log::Error("The condition " + condition.type + " of the offer " + data.id + " names no condition class");
            // A skipped condition no longer limits the offer: with two listed and one skipped, the
            // other alone decides.
            continue;
        }
        conditions.push_back(std::move(made));
    }
    // Set even when the list is empty, because IsConditionMet logs an error for an offer whose
    // conditions were never set.
    offer->SetupConditions(std::move(conditions));
    offer->SetId(data.id);
    return offer;
}

void CustomConditionalOfferFactory::Validate() {
    (void)container_.Instantiate<ConditionalOffer>();
    (void)container_.Instantiate<BeginnersCondition>();
    (void)container_.Instantiate<AnyPurchaseCondition>();
}

namespace schedulables {

bool SchedulableOffer::ParseConfigurationData(const std::string& data) {
    ReadConfiguration<ScheduledOfferConfiguration>(data, config_);
    return config_ != nullptr;
}

}  // namespace schedulables

}  // namespace kq::lib::shop
