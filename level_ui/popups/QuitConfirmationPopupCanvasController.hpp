#pragma once
// The popup asking whether to leave the level. Its two buttons run the callbacks the level screen
// sets ("Frame/Quit" quits, "Frame/Continue" continues); the back button and a tap on the dimmed
// fill continue, unless a transition is running.
#include <functional>

#include "platform/di/Container.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}

namespace kq::qb::level_ui {

class QuitConfirmationPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController,
                                                    public ::qb::ui::framework::IDismissable,
                                                    public IQuitConfirmationPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.QuitConfirmationPopupCanvasController";
    static constexpr const char* kTemplate = "QuitConfirmScreen";

    using Inject = di::Deps<lib::localisation::LocalisationService*>;
    void Construct(lib::localisation::LocalisationService* localisation) { localisation_ = localisation; }

    void SetCallbacks(std::function<void()> onQuit, std::function<void()> onContinue) override;
    void OnQuitButtonPressed();
    void OnContinueButtonPressed();
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;
    void Start() override;

private:
    lib::localisation::LocalisationService* localisation_ = nullptr;
    std::function<void()> onQuit_;
    std::function<void()> onContinue_;
};

}  // namespace kq::qb::level_ui
