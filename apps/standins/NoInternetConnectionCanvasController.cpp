#include "apps/standins/NoInternetConnectionCanvasController.hpp"

#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

NoInternetConnectionCanvasController::NoInternetConnectionCanvasController(di::SignalBus& signalBus,
                                                                           engine::SceneManager& scenes)
    : signalBus_(signalBus), scenes_(scenes) {
    current_ = this;
    restartPopupActive_ = false;
}

NoInternetConnectionCanvasController::~NoInternetConnectionCanvasController() {
    if (current_ == this) current_ = nullptr;
}

void NoInternetConnectionCanvasController::ShowRestartPopup() {
    if (restartPopupActive_) return;
    restartPopupActive_ = true;
    engine::Log::Info("Restart popup: the game can be restarted from the bootstrap scene");
}

void NoInternetConnectionCanvasController::ShowRestartPopup(const std::string& reason) {
    lib::assetbundles::LoggingRestartPopup().ShowRestartPopup(reason);
    ShowRestartPopup();
}

void NoInternetConnectionCanvasController::PressRestart() {
    if (current_ != nullptr && restartPopupActive_) current_->RestartButtonHandler();
}

void NoInternetConnectionCanvasController::RestartButtonHandler() {
    restartPopupActive_ = false;
    engine::Log::Info("Restart popup: restarting from the bootstrap scene");
    signalBus_.Fire(lib::signals::ChangeInputStateSignal(true, true, true));
    scenes_.LoadScene(static_cast<int>(lib::scenes::SceneIndex::bootstrap), engine::LoadSceneMode::Single);
}

}  // namespace kq::standins
