#pragma once
// The shop's special offers: the offer configuration an offer's data carries, conditional offers
// with their conditions on the purchase history (made from data by CustomConditionalOfferFactory),
// and the scheduled offer of the offer schedule.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"

namespace kq::lib::shop {

class IShopItemProvider;
class ShopService;

// The JSON object of an offer's data text.
class SpecialOfferConfiguration {
public:
    virtual ~SpecialOfferConfiguration() = default;
    std::string catalogItemID;   // the shop item the offer wraps
    std::string discountItemID;  // the discount product; blank for none
    // The discount product id is not blank (empty or white space only).
    bool HasDiscount() const;
};
class ConditionalOfferConfiguration final : public SpecialOfferConfiguration {};
QB_JSON_RECORD(ConditionalOfferConfiguration, catalogItemID, discountItemID)
class ScheduledOfferConfiguration final : public SpecialOfferConfiguration {};
QB_JSON_RECORD(ScheduledOfferConfiguration, catalogItemID, discountItemID)

// A condition class named in data, resolved after reading.
struct ConditionData {
    std::string type;
    std::optional<registry::TypeId> Type;
};
QB_JSON_RECORD(ConditionData, type)

struct ConditionalOfferData {
    std::string id;
    std::string type;
    std::vector<ConditionData> conditions;
    std::string data;  // the JSON of a ConditionalOfferConfiguration
    std::optional<registry::TypeId> Type;
    // Resolves `type` and the conditions' types through the registry.
    void Resolve(const registry::ClassRegistry& registry);
};
QB_JSON_RECORD(ConditionalOfferData, id, type, conditions, data)

// Title data only, under its full name.
class ConditionalOffersShopConfiguration final : public configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.Lib.Shop.Conditional.ConditionalOffersShopConfiguration";
    std::vector<ConditionalOfferData> configuration;
};
QB_JSON_RECORD(ConditionalOffersShopConfiguration, configuration)

class IConditionalOffer;

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool IsConditionMet(const IConditionalOffer& offer) const = 0;
};

class IConditionalOffer {
public:
    virtual ~IConditionalOffer() = default;
    virtual const std::optional<std::vector<std::shared_ptr<ICondition>>>& Conditions() const = 0;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual bool ParseConfigurationData(const std::string& data) = 0;
    virtual void SetupConditions(std::vector<std::shared_ptr<ICondition>> conditions) = 0;
    virtual bool IsConditionMet() const = 0;
    virtual const std::shared_ptr<SpecialOfferConfiguration>& Config() const = 0;
};

class ConditionalOffer final : public IConditionalOffer {
public:
    static constexpr const char* FullName = "KQ.Lib.Shop.Conditional.ConditionalOffer";
    const std::optional<std::vector<std::shared_ptr<ICondition>>>& Conditions() const override { return conditions_; }
    const std::string& Id() const override { return id_; }
    void SetId(std::string id) override { id_ = std::move(id); }
    // A non-empty text replaces Config; an empty one keeps it. True while a Config is held.
    bool ParseConfigurationData(const std::string& data) override;
    void SetupConditions(std::vector<std::shared_ptr<ICondition>> conditions) override { conditions_ = std::move(conditions); }
    // Every condition in order (none listed: met); without conditions set, an error and true.
    bool IsConditionMet() const override;
    const std::shared_ptr<SpecialOfferConfiguration>& Config() const override { return config_; }

private:
    std::string id_;
    std::optional<std::vector<std::shared_ptr<ICondition>>> conditions_;
    std::shared_ptr<SpecialOfferConfiguration> config_;
};

// Met while the player has bought anything in the store.
class AnyPurchaseCondition final : public ICondition {
public:
    static constexpr const char* FullName = "KQ.Lib.Shop.Conditional.Conditions.AnyPurchaseCondition";
    using Inject = di::Deps<ShopService&>;
    explicit AnyPurchaseCondition(ShopService& shop) : shop_(shop) {}
    bool IsConditionMet(const IConditionalOffer& offer) const override;

private:
    ShopService& shop_;
};

// Met until the offer's item is bought.
class BeginnersCondition final : public ICondition {
public:
    static constexpr const char* FullName = "KQ.Lib.Shop.Conditional.Conditions.BeginnersCondition";
    using Inject = di::Deps<IShopItemProvider&>;
    explicit BeginnersCondition(IShopItemProvider& provider) : provider_(provider) {}
    bool IsConditionMet(const IConditionalOffer& offer) const override;

private:
    IShopItemProvider& provider_;
};

// The factory of conditional offers from their data.
class ConditionalOfferFactory final : public di::PlaceholderFactory<IConditionalOffer, const ConditionalOfferData&> {};

class CustomConditionalOfferFactory final : public di::IFactory<IConditionalOffer, const ConditionalOfferData&> {
public:
    using Inject = di::Deps<di::Container&>;
    explicit CustomConditionalOfferFactory(di::Container& container) : container_(container) {}
    // The offer, or none when its class does not resolve or its data gives no configuration. A
    // condition whose class does not resolve is left out, with an error.
    std::unique_ptr<IConditionalOffer> Create(const ConditionalOfferData& data) override;
    // Makes each offer and condition class once, so that a missing dependency shows at once.
    void Validate();

private:
    template <class T>
    std::unique_ptr<T> Make(registry::TypeId type);
    di::Container& container_;
};

namespace schedulables {

// One window of the offer schedule.
class SchedulableOffer final : public lib::schedulables::SchedulableBase {
public:
    // A non-empty text replaces Config; an empty one keeps it. True while a Config is held.
    bool ParseConfigurationData(const std::string& data) override;
    const std::shared_ptr<SpecialOfferConfiguration>& Config() const { return config_; }
    // StartDateUtc <= now < EndDateUtc.
    bool IsAvailable(timeprovider::UtcTime now) const { return StartDateUtc() <= now && now < EndDateUtc(); }

private:
    std::shared_ptr<SpecialOfferConfiguration> config_;
};

}  // namespace schedulables

}  // namespace kq::lib::shop
