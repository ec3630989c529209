#include "apps/standins/BootstrapCanvasController.hpp"

#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/engine/Log.hpp"

namespace kq::standins {

using lib::scenes::SceneIndex;

BootstrapCanvasController::BootstrapCanvasController(di::SignalBus& signalBus, lib::scenes::SceneService& sceneService,
                                                     AppStart& appStart)
    : signalBus_(signalBus), sceneService_(sceneService), appStart_(appStart) {
    signalBus_.Subscribe<lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::OnStatus);
    signalBus_.Subscribe<lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnClientUpdate);
}

BootstrapCanvasController::~BootstrapCanvasController() {
    signalBus_.TryUnsubscribe<lib::startup::OrderedInitStatusSignal>(this, &BootstrapCanvasController::OnStatus);
    signalBus_.TryUnsubscribe<lib::signals::ClientUpdateSignal>(this, &BootstrapCanvasController::OnClientUpdate);
}

std::string BootstrapCanvasController::PercentageText(float percentage) {
    std::ostringstream text;
    text << " " << std::round(static_cast<double>(percentage) * 10.0) / 10.0 << " % ";
    return text.str();
}

void BootstrapCanvasController::OnStatus(const lib::startup::OrderedInitStatusSignal& signal) {
    statusText_ = signal.StatusMessage();
    progressBar_ = signal.PercentageProgress() / 100.0f;
    percentageLabel_ = PercentageText(signal.PercentageProgress());
    std::cout << "boot screen: \"" << statusText_ << "\"" << percentageLabel_ << "\n";
    if (!signal.IsLoadingCompleted()) return;
    sceneService_.LoadScene(appStart_.IsActive() ? SceneIndex::bubbleshooter : SceneIndex::metagame);
}

void BootstrapCanvasController::OnClientUpdate(const lib::signals::ClientUpdateSignal&) {
    engine::Log::Info(std::string("boot screen: edge ") + AppUpdateEdge);
}

}  // namespace kq::standins
