/*
 * Keeps the pause panel, the pause button and the two audio toggles in step with the view's state
 * and the stored preferences. Start hides the panel and loads the toggles, and each later toggle
 * goes through Toggled. Show and Hide here change only the pause button on top of the base view;
 * the panel follows SetMenuVisible.
 */
#include "level_ui/hud/PauseMenuView.hpp"

#include "foundation/audio/AudioManager.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::level_ui {

void PauseMenuView::Construct(lib::audio::AudioManager* audioManager) {
    if (audioManager == nullptr) return;
    Construct([audioManager] { audioManager->UpdateAudioPreferences(); });
}

void PauseMenuView::Start() {
    SetMenuVisible(false);
    using Keys = lib::PlayerPrefsKeys;
    if (musicToggleButton != nullptr) {
        // Loaded before the listener is added, so setting the initial state cannot reach Toggled
        // and write the preference back. Any stored value other than 1 shows as off.
        musicToggleButton->SetIsToggled(prefs::PlayerPrefs::GetInt(Keys::MUSIC_ENABLED) == 1);
        musicListener_ = musicToggleButton->OnToggled.AddListener([this] { Toggled(musicToggleButton, Keys::MUSIC_ENABLED); });
    }
    if (sfxToggleButton != nullptr) {
        sfxToggleButton->SetIsToggled(prefs::PlayerPrefs::GetInt(Keys::SFX_ENABLED) == 1);
        sfxListener_ = sfxToggleButton->OnToggled.AddListener([this] { Toggled(sfxToggleButton, Keys::SFX_ENABLED); });
    }
}

void PauseMenuView::OnDestroy() {
    if (musicToggleButton != nullptr) musicToggleButton->OnToggled.RemoveListener(musicListener_);
    if (sfxToggleButton != nullptr) sfxToggleButton->OnToggled.RemoveListener(sfxListener_);
}

void PauseMenuView::Toggled(::qb::ui::framework::ToggleButton* toggle, const char* key) {
    // Stored before the callback runs, because the callback reads the preferences again.
    prefs::PlayerPrefs::SetInt(key, toggle->IsToggled() ? 1 : 0);
    if (updateAudioPreferences_) updateAudioPreferences_();
}

void PauseMenuView::SetMenuVisible(bool visible) {
    isVisible_ = visible;
    if (pausePanel != nullptr) pausePanel->SetActive(visible);
    if (pauseTextPanel != nullptr) pauseTextPanel->SetActive(visible);
}

void PauseMenuView::SetPauseButtonInteractable(bool interactable) {
    if (pauseButton != nullptr) pauseButton->interactable = interactable;
}

void PauseMenuView::Show(std::function<void()> onComplete) {
    BaseView::Show(std::move(onComplete));
    // Set as soon as the base call returns, without waiting for onComplete.
    SetPauseButtonInteractable(true);
}

void PauseMenuView::Hide(std::function<void()> onComplete) {
    BaseView::Hide(std::move(onComplete));
    SetPauseButtonInteractable(false);
}

}  // namespace kq::qb::level_ui
