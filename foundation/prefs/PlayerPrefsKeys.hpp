#pragma once
// The player-preference keys the library's features share, and their first-run defaults.
namespace kq::lib {

class PlayerPrefsKeys {
public:
    static constexpr const char* GAME_INSTALLED = "GameInstalled";
    static constexpr const char* MUSIC_ENABLED = "MusicEnabled";
    static constexpr const char* SFX_ENABLED = "SFXEnabled";
    static constexpr const char* LOCALIZATION = "LocaLanguage";
    static constexpr const char* LEGAL_NOTICE_ACCEPTED = "LegalNoticeAccepted";
    // One key under two names: the level at which the rating popup was last requested, or,
    // once the player pressed rate, the version number.
    static constexpr const char* LAST_APP_RATED_VERSION_KEY = "lastAppVersionRated";
    static constexpr const char* LAST_APP_RATE_REQUEST_LEVEL_KEY = "lastAppVersionRated";

    // Called at start-up before anything reads the prefs: when "GameInstalled" is absent,
    // writes the defaults in order (GameInstalled 1, music 1, effects 1, language "en",
    // legal notice 0); otherwise writes nothing.
    static void EnsureDefaults();
};

}  // namespace kq::lib
