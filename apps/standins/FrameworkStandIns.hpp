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
#include "foundation/support/ISupportService.hpp"
#include "ui/popups/IPersonalAdsConsent.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/Log.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"

namespace kq::lib::configuration {
class ConfigsProvider;
}

namespace kq::standins {

namespace registry = kq::lib::registry;

// Stands in for the legal notice (a start-up, reset and re-init item). On a device where the
// notice was accepted before ("LegalNoticeAccepted" is 1) its start-up step succeeds at once.
// Otherwise it waits, a frame at a time, for the boot screen's storyboard, then asks the boot
// screen for the age gate (or, with the gate off, the legal notice, every player then in the
// older group) and completes the step when the popup accepts. It keeps the age group the age
// gate sets (Unknown until then) and the older group's border age of its authored settings.
class LegalNoticeService final : public StandIn<LegalNoticeService>,
                                 public startup::IOrderedInitItem,
                                 public StandInResetItem,
                                 public startup::IOrderedReinitItem,
                                 public kq::lib::legal::ILegalNoticeService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, kq::lib::legal::ILegalNoticeService>;
    using Inject = di::Deps<di::SignalBus&, kq::lib::coroutines::ICoroutineService&,
                            kq::lib::configuration::ConfigsProvider*>;
    LegalNoticeService(di::SignalBus& signalBus, kq::lib::coroutines::ICoroutineService& routines,
                       kq::lib::configuration::ConfigsProvider* configsProvider);
    ~LegalNoticeService() override;
    LegalNoticeService(const LegalNoticeService&) = delete;
    LegalNoticeService& operator=(const LegalNoticeService&) = delete;

    float LoadingProgress() const override { return 1.0f; }
    std::string LoadingMessage() const override { return "Processing legal notice"; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

    // True once the player's age group is stored on the backend ("LegalNoticeAccepted" reads 1).
    static bool LegalNoticeAccepted();
    kq::lib::legal::AgeGroupType AgeGroup() const override { return ageGroup_; }
    void SetAgeGroup(kq::lib::legal::AgeGroupType ageGroup) override { ageGroup_ = ageGroup; }
    int CoppaAgeGroupBorder() const override { return configuration_.coppaAgeGroupsBorder; }
    // Completes the waiting start-up step, when there is one.
    void Accept() override;

private:
    void OnUiStoryboardLoaded(const kq::lib::signals::UiStoryboardLoadedSignal&);
    engine::Routine WaitToShowLegalPopUp();

    di::SignalBus& signalBus_;
    kq::lib::coroutines::ICoroutineService& routines_;
    kq::lib::configuration::ConfigsProvider* configsProvider_;
    kq::lib::legal::AgeGroupType ageGroup_ = kq::lib::legal::AgeGroupType::Unknown;
    kq::lib::legal::LegalNoticeServiceConfiguration configuration_;
    startup::OnSuccess orderedInitItemOnSuccess_;
    bool isReadyUiStoryboard_ = false;
    engine::Lifetime lifetime_;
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

// Stands in for the customer support (a start-up item); a FAQ request is logged.
class HelpshiftService final : public StandIn<HelpshiftService>, public StandInInitItem,
                               public kq::lib::support::ISupportService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, kq::lib::support::ISupportService>;
    HelpshiftService() : StandIn("the customer support (a start-up item)"), StandInInitItem("Preparing Helpshift") {}
    void ShowFaq() override { engine::Log::Info("Support FAQ requested (no support SDK here)"); }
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
// The personalised-ads consent is kept for the run, off at first.
class VxfAdsService final : public StandIn<VxfAdsService>, public kq::lib::ads::IAdsService,
                            public ::qb::ui::popups::IPersonalAdsConsent {
public:
    using Interfaces = di::Interfaces<kq::lib::ads::IAdsService, ::qb::ui::popups::IPersonalAdsConsent>;
    VxfAdsService() : StandIn("the ads service") {}
    bool PersonalAdsConsent() const override { return personalAdsConsent_; }
    void SetPersonalAdsConsent(bool consent) override { personalAdsConsent_ = consent; }

private:
    bool personalAdsConsent_ = false;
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
