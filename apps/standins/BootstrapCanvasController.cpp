/*
 * Three signal handlers, subscribed for the object's whole life, drive the boot screen. Start-up
 * statuses pass through Show, which stores the text, bar fraction and label that the getters
 * return, and a completed status then also picks the next scene. The reset handler reuses Show for
 * errors alone, while the client-update handler leaves that stored state untouched.
 */
#include "apps/standins/BootstrapCanvasController.hpp"

#include <cmath>
#include <sstream>

#include "platform/engine/Log.hpp"

namespace kq::standins {

using lib::scenes::SceneIndex;

BootstrapCanvasController::BootstrapCanvasController(di::SignalBus& signalBus, lib::scenes::SceneService& sceneService,
                                                     AppStart& appStart)
    : signalBus_(signalBus), sceneService_(sceneService), appStart_(appStart) {
    signalBus_.Subscribe<lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::OnStatus);
    signalBus_.Subscribe<lib::startup::OrderedResetStatusSignal>(this, &BootstrapCanvasController::OnResetStatus);
    signalBus_.Subscribe<lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnClientUpdate);
}

// The bus holds handlers bound to this object, so each subscription made in the constructor needs
// its counterpart here.
BootstrapCanvasController::~BootstrapCanvasController() {
    signalBus_.TryUnsubscribe<lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::OnStatus);
    signalBus_.TryUnsubscribe<lib::startup::OrderedResetStatusSignal>(this, &BootstrapCanvasController::OnResetStatus);
    signalBus_.TryUnsubscribe<lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnClientUpdate);
}

// Rounding at ten times the value keeps one decimal: 12.34 becomes 123.4, rounds to 123 and prints
// as 12.3.
std::string BootstrapCanvasController::PercentageText(float percentage) {
    std::ostringstream text;
    text << " " << std::round(static_cast<double>(percentage) * 10.0) / 10.0 << " % ";
    return text.str();
}

void BootstrapCanvasController::Show(const std::string& status, float percentage) {
    statusText_ = status;
    progressBar_ = percentage / 100.0f;
    percentageLabel_ = PercentageText(percentage);
    engine::Log::Info("boot screen: \"" + statusText_ + "\"" + percentageLabel_);
}

void BootstrapCanvasController::OnStatus(const lib::startup::OrderedInitStatusSignal& signal) {
    Show(signal.StatusMessage(), signal.PercentageProgress());
    if (!signal.IsLoadingCompleted()) return;
    sceneService_.LoadScene(appStart_.IsActive() ? SceneIndex::bubbleshooter : SceneIndex::metagame);
}

// Show expects a percentage, so the stored fraction is scaled back up: a bar at 0.4 is passed as
// 40 and stays put while the text changes.
void BootstrapCanvasController::OnResetStatus(const lib::startup::OrderedResetStatusSignal& signal) {
    // The reset run shows no progress; a failed reset shows its message.
    if (signal.HasError()) Show(signal.StatusMessage(), progressBar_ * 100.0f);
}

void BootstrapCanvasController::OnClientUpdate(const lib::signals::ClientUpdateSignal&) {
    engine::Log::Info(std::string("boot screen: edge ") + AppUpdateEdge);
    ::qb::ui::framework::BaseCanvasController* root = root_ ? root_() : nullptr;
    // Null covers two cases: no finder was set (calling an empty std::function would throw), or
    // the finder has no screen yet.
    if (root != nullptr) root->PerformTransitionWithIdentifier(AppUpdateEdge);
}

}  // namespace kq::standins
