/*
 * Turns start-up signals into the boot screen's texts and slider value, and a completed start-up
 * into a single scene request. Construct stores the services and subscribes to the signals that
 * open or dismiss other screens; Start adds the progress signals and then replays what the record
 * holds through the same methods the live signals use. Shown values are also kept in members, so
 * the getters answer even when a view is missing.
 */
#include "ui/metagame/BootstrapCanvasController.hpp"

#include <cmath>
#include <cstdlib>

#include "foundation/environment/BuildInfo.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::metagame {

using kq::lib::scenes::SceneIndex;

void BootstrapCanvasController::Construct(di::SignalBus& signalBus, kq::lib::scenes::SceneService* sceneService,
                                          IAppStart& appStartFTUE, kq::lib::RuntimeEnvironmentService& runtimeEnvironmentService,
                                          kq::lib::startup::IStartupStatusRecord* startupRecord) {
    signalBus_ = &signalBus;
    sceneService_ = sceneService;
    appStart_ = &appStartFTUE;
    runtimeEnvironment_ = &runtimeEnvironmentService;
    startupRecord_ = startupRecord;
    // These two subscriptions exist from Construct on, while the other three wait for Start;
    // Unsubscribe has to tell the two groups apart.
    signalBus.Subscribe<kq::lib::legal::ProcessingLegalNoticeSignal>(this, &BootstrapCanvasController::ShowLegalNoticePopUp);
    signalBus.Subscribe<kq::lib::signals::LoadingScreenSignal>(this, &BootstrapCanvasController::OnLoadingScreenSignal);
}

std::string BootstrapCanvasController::PercentageText(float percentage) {
    // A float times ten is exact in a double, so the rounding sees the exact value; nearbyint
    // rounds a midpoint to the even neighbour.
    const double tenths = std::nearbyint(static_cast<double>(percentage) * 10.0);
    // Counts tenths: 62.75 becomes 627.5, rounds to 628 and is written as 62 and .8, while 50
    // becomes 500 and gets no decimal. The digits come from the absolute value and the sign is
    // added last, so -0.5 keeps its minus although its whole part is 0.
    const long long whole = static_cast<long long>(tenths);
    std::string text = std::to_string(std::llabs(whole) / 10);
    if (whole % 10 != 0) text += "." + std::to_string(std::llabs(whole) % 10);
    if (whole < 0) text = "-" + text;
    return " " + text + " % ";
}

std::string BootstrapCanvasController::VersionLabelText(kq::lib::BuildEnvironment environment,
                                                        std::string_view versionFormatted, std::string_view commitId) {
    std::string label = "v" + std::string(versionFormatted);
    if (environment == kq::lib::BuildEnvironment::Store) {
        // Cuts at the first blank: "v1.2.3 (45)" becomes "v1.2.3". A text without a blank stays
        // whole.
        const size_t blank = label.find(' ');
        if (blank != std::string::npos && blank > 0) label.resize(blank);
    } else {
        engine::Log::Info("Built from git commit: " + std::string(commitId));
    }
    engine::Log::Info("Client: " + label);
    return label;
}

void BootstrapCanvasController::Awake() {
    BaseCanvasController::Awake();
    engine::GameObject& root = GetGameObject();
    // The lookups may find nothing, so SetLabel and ShowStatus test each reference before writing
    // to it.
    sliderLoading_ = engine::ObjectRef<::ui::Slider>(framework::FindChildComponent<::ui::Slider>(root, kSliderPath));
    labelStatus_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kStatusPath));
    labelPercentage_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kPercentagePath));
    labelVersion_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kVersionPath));
}

void BootstrapCanvasController::Start() {
    const auto& model = runtimeEnvironment_ != nullptr ? runtimeEnvironment_->RuntimeEnvironment() : std::nullopt;
    // The environment chosen at run time wins; the one built in serves when there is no service or
    // it holds no model.
    const kq::lib::BuildEnvironment environment = model ? model->Environment() : kq::lib::BuildInfo::Environment();
    versionText_ = VersionLabelText(environment, kq::lib::BuildInfo::VersionFormatted, kq::lib::BuildInfo::GitCommitId);
    SetLabel(labelVersion_, versionText_);
    if (signalBus_ == nullptr) return;
    signalBus_->Subscribe<kq::lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::UpdateStatus);
    signalBus_->Subscribe<kq::lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnAppUpdate);
    signalBus_->Subscribe<kq::lib::startup::OrderedResetStatusSignal>(this, &BootstrapCanvasController::OnResetStatus);
    // Tells Unsubscribe that the three subscriptions above were made; a screen destroyed before
    // Start has only the two from Construct.
    subscribedAtStart_ = true;
    // What the start-up announced before this screen was there.
    if (startupRecord_ == nullptr) return;
    // The failure goes first, so a recorded status, if there is one, replaces it on screen.
    if (const auto failure = startupRecord_->LastResetFailure()) ShowStatus(*failure, lastPercentage_);
    // Goes through UpdateStatus rather than ShowStatus so that a completion announced earlier
    // still loads the next scene.
    if (const auto status = startupRecord_->LastStatus()) UpdateStatus(*status);
}

void BootstrapCanvasController::OnDestroy() {
    Unsubscribe();
    BaseCanvasController::OnDestroy();
}

void BootstrapCanvasController::Unsubscribe() {
    if (signalBus_ == nullptr) return;
    signalBus_->TryUnsubscribe<kq::lib::legal::ProcessingLegalNoticeSignal>(this, &BootstrapCanvasController::ShowLegalNoticePopUp);
    signalBus_->TryUnsubscribe<kq::lib::signals::LoadingScreenSignal>(this, &BootstrapCanvasController::OnLoadingScreenSignal);
    if (subscribedAtStart_) {
        signalBus_->TryUnsubscribe<kq::lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::UpdateStatus);
        signalBus_->TryUnsubscribe<kq::lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnAppUpdate);
        signalBus_->TryUnsubscribe<kq::lib::startup::OrderedResetStatusSignal>(this, &BootstrapCanvasController::OnResetStatus);
    }
    // Makes a second call return at once.
    signalBus_ = nullptr;
}

void BootstrapCanvasController::SetLabel(engine::ObjectRef<::ui::Label>& label, const std::string& text) {
    if (::ui::Label* view = label.Get()) view->SetText(text);
}

void BootstrapCanvasController::ShowStatus(const std::string& status, float percentage) {
    // Kept because a reset failure brings a message but no progress of its own: it is shown with
    // the percentage that was last on screen.
    lastPercentage_ = percentage;
    statusText_ = status;
    // The slider takes a fraction, so 45 percent sets 0.45.
    sliderValue_ = percentage / MAX_PERCENTAGE;
    percentageText_ = PercentageText(percentage);
    SetLabel(labelStatus_, statusText_);
    SetLabel(labelPercentage_, percentageText_);
    if (::ui::Slider* slider = sliderLoading_.Get()) slider->SetValue(sliderValue_);
    // Without a window the log is where the progress shows.
    engine::Log::Info("boot screen: \"" + statusText_ + "\"" + percentageText_);
}

void BootstrapCanvasController::UpdateStatus(const kq::lib::startup::OrderedInitStatusSignal& signal) {
    ShowStatus(signal.StatusMessage(), signal.PercentageProgress());
    // The status is shown before this test, so a repeated completion still updates the texts but
    // asks for no second scene.
    if (!signal.IsLoadingCompleted() || sceneRequested_) return;
    // The start-up reports its completion once; the caught-up status and the signal may both
    // carry it, and only one switch is asked for.
    sceneRequested_ = true;
    // The app start's scene counts only while it is active; otherwise the metagame is next.
    // Without a scene service the request is still marked as made, and nothing loads.
    const SceneIndex next = appStart_ != nullptr && appStart_->IsActive() ? appStart_->Scene() : SceneIndex::metagame;
    if (sceneService_ != nullptr) sceneService_->LoadScene(next);
}

void BootstrapCanvasController::OnResetStatus(const kq::lib::startup::OrderedResetStatusSignal& signal) {
    // The reset run shows no progress; a failed reset shows its message.
    if (signal.HasError()) ShowStatus(signal.StatusMessage(), lastPercentage_);
}

void BootstrapCanvasController::ShowLegalNoticePopUp(const kq::lib::legal::ProcessingLegalNoticeSignal& signal) {
    PerformTransitionWithIdentifier(signal.ShowCoppa() ? BOOTSTRAP__TO__AGE_VERIFICATION : BOOTSTRAP__TO__LEGAL_NOTICE);
}

void BootstrapCanvasController::OnAppUpdate(const kq::lib::signals::ClientUpdateSignal&) {
    PerformTransitionWithIdentifier(BOOTSTRAP__TO__APP_UPDATE);
}

void BootstrapCanvasController::OnLoadingScreenSignal(const kq::lib::signals::LoadingScreenSignal& signal) {
    // Screens opened over this one stay until the loading screen has appeared; its other events
    // change nothing here.
    if (signal.GetEvent() != kq::lib::signals::LoadingScreenSignal::Event::DidAppear) return;
    DismissAllPresented(false);
}

}  // namespace qb::ui::metagame
