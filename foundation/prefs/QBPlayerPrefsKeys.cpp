/*
 * Seeds the game's own preferences once, guarded by a marker key separate from the library's.
 */
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"

#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb {

void QBPlayerPrefsKeys::EnsureDefaults() {
    // Keeps an existing player record from being blanked.
    if (prefs::PlayerPrefs::HasKey(QB_PLAYER_PREFS_INITIALIZED)) return;
    prefs::PlayerPrefs::SetInt(QB_PLAYER_PREFS_INITIALIZED, 1);
    prefs::PlayerPrefs::SetString(PLAYER_DATA, "");
}

}  // namespace kq::qb
