#pragma once
// The level's pause button and the pause panel it opens (resume and quit buttons, and the music
// and sound toggles, kept in the player's preferences and applied at once).
#include <functional>

#include "platform/di/Container.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/SimpleTransition.hpp"
#include "ui/framework/ToggleButton.hpp"

namespace kq::lib::audio {
class AudioManager;
}

namespace kq::qb::level_ui {

class PauseMenuView : public ::qb::ui::framework::BaseView {
public:
    ::ui::Button* pauseButton = nullptr;
    ::ui::Button* resumeButton = nullptr;
    ::ui::Button* quitButton = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* pauseTextPanel = nullptr;
    ::qb::ui::framework::ToggleButton* musicToggleButton = nullptr;
    ::qb::ui::framework::ToggleButton* sfxToggleButton = nullptr;

    // The audio manager's re-reading of the preferences.
    void Construct(std::function<void()> updateAudioPreferences) { updateAudioPreferences_ = std::move(updateAudioPreferences); }
    // The level scene's injection: the project's audio manager (none: the toggles only write the
    // preferences).
    using Inject = di::Deps<lib::audio::AudioManager*>;
    void Construct(lib::audio::AudioManager* audioManager);

    bool IsVisible() const { return isVisible_; }
    // The panel (and its text) shown exactly when visible.
    void SetMenuVisible(bool visible);
    void SetPauseButtonInteractable(bool interactable);
    // The view's slide, then the pause button usable (show) or not (hide).
    void Show(std::function<void()> onComplete) override;
    void Hide(std::function<void()> onComplete) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Toggled(::qb::ui::framework::ToggleButton* toggle, const char* key);

    bool isVisible_ = false;
    std::function<void()> updateAudioPreferences_;
    ::ui::Event<>::ListenerId musicListener_ = 0, sfxListener_ = 0;
};

}  // namespace kq::qb::level_ui
