#pragma once
// Stand-ins of the maker framework's modules and the service adapters: legal notice, customer
// support, engagement, analytics and ads, and the per-scene analytics event managers.
#include <optional>
#include <string>

#include "apps/standins/StandIn.hpp"
#include "foundation/ads/IAdsService.hpp"
#include "foundation/auth/IAuthFacade.hpp"
#include "foundation/legal/ILegalNoticeService.hpp"
#include "foundation/legal/LegalNoticeServiceConfiguration.hpp"
#include "platform/engine/Log.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"

namespace kq::standins {

namespace registry = kq::lib::registry;

// Stands in for the legal notice (a start-up, reset and re-init item). Its start-up step
// succeeds at once; it keeps the age group the age gate sets (Unknown until then) and the older
// group's border age of its authored settings; an acceptance has nothing left to complete.
class LegalNoticeService final : public StandIn<LegalNoticeService>,
                                 public StandInInitItem,
                                 public StandInResetItem,
                                 public startup::IOrderedReinitItem,
                                 public kq::lib::legal::ILegalNoticeService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, kq::lib::legal::ILegalNoticeService>;
    LegalNoticeService()
        : StandIn("the legal notice (a start-up, reset and re-init item)"),
          StandInInitItem("Processing legal notice") {}
    kq::lib::legal::AgeGroupType AgeGroup() const override { return ageGroup_; }
    void SetAgeGroup(kq::lib::legal::AgeGroupType ageGroup) override { ageGroup_ = ageGroup; }
    int CoppaAgeGroupBorder() const override { return configuration_.coppaAgeGroupsBorder; }
    void Accept() override {}

private:
    kq::lib::legal::AgeGroupType ageGroup_ = kq::lib::legal::AgeGroupType::Unknown;
    kq::lib::legal::LegalNoticeServiceConfiguration configuration_;
};

// Stands in for the authentication facade with no authentication service registered: every
// sign-in and sign-out is refused with a warning, so no sign-in event is ever raised.
class VAuth final : public StandIn<VAuth>, public kq::lib::auth::IAuthFacade {
public:
    using Interfaces = di::Interfaces<kq::lib::auth::IAuthFacade>;
    VAuth() : StandIn("the authentication facade (no sign-in service registered)") {}
    bool SignIn(const std::string& serviceName) override {
        engine::Log::Warning("No authentication service \"" + serviceName + "\" is registered; the sign-in is refused.");
        return false;
    }
    bool SignOut(const std::string& serviceName) override {
        engine::Log::Warning("No authentication service \"" + serviceName + "\" is registered; the sign-out is refused.");
        return false;
    }
    kq::lib::auth::AuthEvent& OnSignInSuccess() override { return onSignInSuccess_; }
    kq::lib::auth::AuthEvent& OnSignInFailure() override { return onSignInFailure_; }
    std::optional<std::string> FacebookAccessToken() const override { return std::nullopt; }
    bool IsSignInWithAppleSupported() const override { return false; }
    std::string SignInWithAppleUserId() const override { return {}; }

private:
    kq::lib::auth::AuthEvent onSignInSuccess_, onSignInFailure_;
};

// Stands in for the customer support (a start-up item).
class HelpshiftService final : public StandIn<HelpshiftService>, public StandInInitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem>;
    HelpshiftService() : StandIn("the customer support (a start-up item)"), StandInInitItem("Preparing Helpshift") {}
};

// Stands in for the engagement service.
class SwrveService final : public StandIn<SwrveService> {
public:
    SwrveService() : StandIn("the engagement service") {}
};

// Stands in for the analytics data trackers.
class VxfAnalyticsDataTrackers final : public StandIn<VxfAnalyticsDataTrackers> {
public:
    VxfAnalyticsDataTrackers() : StandIn("the analytics data trackers") {}
};

// Stands in for the analytics service.
class VxfAnalyticsService final : public StandIn<VxfAnalyticsService> {
public:
    VxfAnalyticsService() : StandIn("the analytics service") {}
};

// Stands in for the ads service: it never shows a rewarded video, so its events never fire.
class VxfAdsService final : public StandIn<VxfAdsService>, public kq::lib::ads::IAdsService {
public:
    using Interfaces = di::Interfaces<kq::lib::ads::IAdsService>;
    VxfAdsService() : StandIn("the ads service") {}
};

// The contract of an analytics event, and the three scene families of them.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
};
class IBootstrapAnalyticsEvent : public IAnalyticsEvent {};
class IMetagameAnalyticsEvent : public IAnalyticsEvent {};
class IBubbleshooterAnalyticsEvent : public IAnalyticsEvent {};

// Makes an analytics event of a class named in configuration.
class AnalyticsEventsFactory final : public di::PlaceholderFactory<IAnalyticsEvent, registry::TypeId> {};

// Stands in for the manager of one scene's analytics events (disposed with its scene).
template <class TEvent>
class AnalyticsEventsManager final : public StandIn<AnalyticsEventsManager<TEvent>>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    AnalyticsEventsManager() : StandIn<AnalyticsEventsManager<TEvent>>("the analytics events of one scene") {}
};

}  // namespace kq::standins
