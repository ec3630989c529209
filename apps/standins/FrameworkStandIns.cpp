/*
 * Carries the legal notice's start-up step across several calls. StartLoading either succeeds at
 * once or parks the success callback and starts a coroutine, which waits for the flag set by the
 * storyboard signal before asking for the popup. Accept later releases the parked callback, and
 * Reset clears the flag so that the next wait needs a fresh storyboard signal.
 */
#include "apps/standins/FrameworkStandIns.hpp"

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::standins {

using kq::lib::legal::AgeGroupType;

LegalNoticeService::LegalNoticeService(di::SignalBus& signalBus, kq::lib::coroutines::ICoroutineService& routines,
                                       kq::lib::configuration::ConfigsProvider* configsProvider)
    : StandIn("the legal notice (a start-up, reset and re-init item)"),
      signalBus_(signalBus),
      routines_(routines),
      configsProvider_(configsProvider) {
    signalBus_.Subscribe<kq::lib::signals::UiStoryboardLoadedSignal>(this, &LegalNoticeService::OnUiStoryboardLoaded);
}

LegalNoticeService::~LegalNoticeService() {
    // Ended first, so that a coroutine still waiting sees a dead token when it next resumes.
    lifetime_.End();
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<kq::lib::signals::UiStoryboardLoadedSignal>(this, &LegalNoticeService::OnUiStoryboardLoaded);
    }
}

// A preference that was never written reads as 0, which counts as not accepted.
bool LegalNoticeService::LegalNoticeAccepted() {
    return prefs::PlayerPrefs::GetInt(kq::lib::PlayerPrefsKeys::LEGAL_NOTICE_ACCEPTED, 0) == 1;
}

void LegalNoticeService::OnUiStoryboardLoaded(const kq::lib::signals::UiStoryboardLoadedSignal&) {
    isReadyUiStoryboard_ = true;
}

// The failure callback is ignored, so this step never reports an error. Without a provider or a
// stored configuration, configuration_ keeps the values it already had.
void LegalNoticeService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure) {
    if (configsProvider_ != nullptr) {
        if (auto configuration = configsProvider_->Get<kq::lib::legal::LegalNoticeServiceConfiguration>()) {
            configuration_ = *configuration;
        }
    }
    if (LegalNoticeAccepted()) {
        onSuccess();
        return;
    }
    // Parked before the coroutine starts, so Accept can find it however soon the popup is
    // answered.
    orderedInitItemOnSuccess_ = std::move(onSuccess);
    routines_.StartCoroutine(WaitToShowLegalPopUp());
}

engine::Routine LegalNoticeService::WaitToShowLegalPopUp() {
    // The token is a local of the coroutine, so it can be checked after the service is gone. The
    // loop tests it before reading isReadyUiStoryboard_, and that order must stay.
    const engine::LifetimeToken alive = lifetime_.Token();
    // The popups are screens of the boot screen's storyboard: they can only open once it is up.
    while (alive.Alive() && !isReadyUiStoryboard_) co_await engine::NextFrame{};
    if (!alive.Alive()) co_return;
    if (!configuration_.showCoppa) ageGroup_ = AgeGroupType::B;
    engine::Log::Info(std::string("Legal notice: waiting for the player at the ") +
                      (configuration_.showCoppa ? "age gate" : "legal notice"));
    signalBus_.Fire(kq::lib::legal::ProcessingLegalNoticeSignal(configuration_.showCoppa));
}

void LegalNoticeService::Reset(startup::OnSuccess onSuccess, startup::OnFailure) {
    isReadyUiStoryboard_ = false;
    onSuccess();
}

void LegalNoticeService::Accept() {
    // Taken first: the callback runs the start-up on, which may start this item again.
    auto onSuccess = std::move(orderedInitItemOnSuccess_);
    // A move may leave the source callable, so it is cleared explicitly; a second Accept then does
    // nothing.
    orderedInitItemOnSuccess_ = nullptr;
    if (onSuccess) onSuccess();
}

}  // namespace kq::standins
