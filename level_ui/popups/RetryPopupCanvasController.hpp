#pragma once
// The popup after a refused continue offer. Its appearance ends the level as failed (it fires
// RetryPopupOpenedSignal as it starts to appear). Its cancel button and the back button fire
// RetryPopupCancelledSignal and load the metagame; its retry button opens the pregame screen in
// retry mode ("Retry->Pregame"). The back button is handled again once it has appeared and while
// it goes.
#include <functional>

#include "platform/di/Container.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::qb::level_ui {

class RetryPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController, public ::qb::ui::framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.RetryPopupCanvasController";
    static constexpr const char* TRANSITION_RETRY_PREGAME = "Retry->Pregame";
    static constexpr const char* kRetryButtonPath = "Frame/Retry";
    static constexpr const char* kCancelButtonPath = "Frame/Cancel";

    using Inject = di::Deps<di::SignalBus&, lib::scenes::SceneService*, ::qb::ui::framework::UIDeviceButtonHandler*>;
    void Construct(di::SignalBus& signalBus, lib::scenes::SceneService* sceneService,
                   ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler);
    // The same with the metagame's loading given directly.
    void Construct(di::SignalBus& signalBus, std::function<void()> loadMetagame,
                   ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler);

    // The cancel button: RetryPopupCancelledSignal, then the metagame (once).
    void OnCancelButtonClicked();
    // The retry button: the pregame screen in retry mode.
    void OnRetryButtonClicked();
    // The back button: cancels unless a transition is running.
    void Dismiss() override;
    using CanvasController::Dismiss;

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void CanvasWillDisappear() override;
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void Awake() override;

private:
    void SetBackButtonActive();

    di::SignalBus* signalBus_ = nullptr;
    std::function<void()> loadMetagame_;
    ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace kq::qb::level_ui
