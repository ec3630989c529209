#pragma once
// Stands in for the boot screen of the bootstrap scene. It prints every start-up status (the status
// text and the percentage label " {0} % ", the percentage rounded to one decimal) and, when the
// start-up has completed, loads the level scene while the first-levels start is active, otherwise
// the metagame. A failed reset on a re-entry shows its message. A client-update request fires the
// app-update screen's edge from the bootstrap storyboard's root (logged; nothing more while the
// root is not there).
#include <functional>
#include <string>

#include "apps/standins/LevelUiStandIns.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::standins {

// The scene makes it before its context starts (so it hears the first status) and ends it with
// the scene.
class BootstrapCanvasController final {
public:
    static constexpr const char* AppUpdateEdge = "Bootstrap->AppUpdate";

    BootstrapCanvasController(di::SignalBus& signalBus, lib::scenes::SceneService& sceneService, AppStart& appStart);
    ~BootstrapCanvasController();
    BootstrapCanvasController(const BootstrapCanvasController&) = delete;
    BootstrapCanvasController& operator=(const BootstrapCanvasController&) = delete;

    // Where the bootstrap storyboard's root screen is found once presented (null before).
    void SetRootScreen(std::function<::qb::ui::framework::BaseCanvasController*()> root) { root_ = std::move(root); }

    // " {0} % " with the percentage rounded to one decimal ("12.5", "25").
    static std::string PercentageText(float percentage);
    const std::string& StatusText() const { return statusText_; }
    const std::string& PercentageLabel() const { return percentageLabel_; }
    float ProgressBar() const { return progressBar_; }

private:
    void Show(const std::string& status, float percentage);
    void OnStatus(const lib::startup::OrderedInitStatusSignal& signal);
    void OnResetStatus(const lib::startup::OrderedResetStatusSignal& signal);
    void OnClientUpdate(const lib::signals::ClientUpdateSignal& signal);

    di::SignalBus& signalBus_;
    lib::scenes::SceneService& sceneService_;
    AppStart& appStart_;
    std::string statusText_;
    std::string percentageLabel_;
    float progressBar_ = 0.0f;
    std::function<::qb::ui::framework::BaseCanvasController*()> root_;
};

}  // namespace kq::standins
