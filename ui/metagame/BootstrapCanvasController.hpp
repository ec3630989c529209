#pragma once
// The boot screen, root of the bootstrap storyboard. While the ordered start-up runs it shows the
// build's version, the current start-up message, a progress bar and its percentage; it opens the
// age gate or the legal notice when the legal notice asks for the player, and the update prompt
// when the backend wants a newer client. When the start-up has completed it loads the level scene
// for a player in the first levels, the metagame otherwise. A failed start-up, or a failed reset
// on a re-entry, leaves its message on screen and loads nothing.
//
// It is presented a frame after the start-up began, so at its start it first applies the last
// status the start-up announced (loading the next scene if that one was the completion).
#include <optional>
#include <string>
#include <string_view>

#include "foundation/environment/BuildEnums.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/startup/IStartupStatusRecord.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/metagame/IAppStart.hpp"

namespace qb::ui::metagame {

class BootstrapCanvasController final : public framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.BootstrapCanvasController";
    static constexpr float MAX_PERCENTAGE = 100.0f;
    static constexpr const char* BOOTSTRAP__TO__AGE_VERIFICATION = "Bootstrap->AgeVerification";
    static constexpr const char* BOOTSTRAP__TO__LEGAL_NOTICE = "Bootstrap->LegalNotice";
    static constexpr const char* BOOTSTRAP__TO__APP_UPDATE = "Bootstrap->AppUpdate";
    // Where the template keeps the four views.
    static constexpr const char* kSliderPath = "Content/Loading";
    static constexpr const char* kStatusPath = "Content/Status";
    static constexpr const char* kPercentagePath = "Content/Percentage";
    static constexpr const char* kVersionPath = "Content/Version";

    using Inject = di::Deps<di::SignalBus&, kq::lib::scenes::SceneService*, IAppStart&, kq::lib::RuntimeEnvironmentService&,
                            kq::lib::startup::IStartupStatusRecord*>;
    // The scene service may be absent (a screen shown outside the game's scenes loads nothing);
    // so may the record (nothing to catch up on).
    void Construct(di::SignalBus& signalBus, kq::lib::scenes::SceneService* sceneService, IAppStart& appStartFTUE,
                   kq::lib::RuntimeEnvironmentService& runtimeEnvironmentService,
                   kq::lib::startup::IStartupStatusRecord* startupRecord);

    // " {0} % " with the percentage rounded to one decimal on its exact value, a midpoint to the
    // even digit, written shortest: " 0 % ", " 37.2 % " (37.25), " 12.8 % " (12.75), " 100 % ".
    static std::string PercentageText(float percentage);
    // The version label for a build environment: "v" + the version text; in a store build only
    // its first word. Outside store builds it first logs "Built from git commit: " + the commit;
    // then it logs "Client: " + the label.
    static std::string VersionLabelText(kq::lib::BuildEnvironment environment, std::string_view versionFormatted,
                                        std::string_view commitId);

    void UpdateStatus(const kq::lib::startup::OrderedInitStatusSignal& signal);
    void ShowLegalNoticePopUp(const kq::lib::legal::ProcessingLegalNoticeSignal& signal);
    void OnLoadingScreenSignal(const kq::lib::signals::LoadingScreenSignal& signal);
    void OnAppUpdate(const kq::lib::signals::ClientUpdateSignal& signal);

    const std::string& StatusText() const { return statusText_; }
    const std::string& PercentageLabel() const { return percentageText_; }
    const std::string& VersionLabel() const { return versionText_; }
    float SliderValue() const { return sliderValue_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnResetStatus(const kq::lib::startup::OrderedResetStatusSignal& signal);
    void ShowStatus(const std::string& status, float percentage);
    void SetLabel(engine::ObjectRef<::ui::Label>& label, const std::string& text);
    void Unsubscribe();

    di::SignalBus* signalBus_ = nullptr;
    kq::lib::scenes::SceneService* sceneService_ = nullptr;
    IAppStart* appStart_ = nullptr;
    kq::lib::RuntimeEnvironmentService* runtimeEnvironment_ = nullptr;
    kq::lib::startup::IStartupStatusRecord* startupRecord_ = nullptr;
    engine::ObjectRef<::ui::Slider> sliderLoading_;
    engine::ObjectRef<::ui::Label> labelStatus_, labelPercentage_, labelVersion_;
    std::string statusText_, percentageText_, versionText_;
    float sliderValue_ = 0.0f;
    float lastPercentage_ = 0.0f;
    bool sceneRequested_ = false;
    bool subscribedAtStart_ = false;
};

}  // namespace qb::ui::metagame
