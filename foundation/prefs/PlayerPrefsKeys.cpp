/*
 * Writes the shared preference defaults once, using one stored key as the mark of an earlier run.
 */
#include "foundation/prefs/PlayerPrefsKeys.hpp"

#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib {

void PlayerPrefsKeys::EnsureDefaults() {
    // Stopping here keeps later runs from overwriting saved choices.
    if (prefs::PlayerPrefs::HasKey(GAME_INSTALLED)) return;
    prefs::PlayerPrefs::SetInt(GAME_INSTALLED, 1);
    prefs::PlayerPrefs::SetInt(MUSIC_ENABLED, 1);
    prefs::PlayerPrefs::SetInt(SFX_ENABLED, 1);
    prefs::PlayerPrefs::SetString(LOCALIZATION, "en");
    prefs::PlayerPrefs::SetInt(LEGAL_NOTICE_ACCEPTED, 0);
}

}  // namespace kq::lib
