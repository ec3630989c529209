#pragma once
// The level's pause button and the pause panel it opens (resume and quit buttons).
#include "platform/ui/Button.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace kq::qb::level_ui {

class PauseMenuView : public ::qb::ui::framework::BaseView {
public:
    ::ui::Button* pauseButton = nullptr;
    ::ui::Button* resumeButton = nullptr;
    ::ui::Button* quitButton = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* pauseTextPanel = nullptr;

    bool IsVisible() const { return isVisible_; }
    // The panel (and its text) shown exactly when visible.
    void SetMenuVisible(bool visible);
    void SetPauseButtonInteractable(bool interactable);
    // The view's slide, then the pause button usable (show) or not (hide).
    void Show(std::function<void()> onComplete) override;
    void Hide(std::function<void()> onComplete) override;

protected:
    void Start() override { SetMenuVisible(false); }

private:
    bool isVisible_ = false;
};

}  // namespace kq::qb::level_ui
