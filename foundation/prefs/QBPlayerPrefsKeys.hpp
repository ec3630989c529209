#pragma once
// The game's own shared player-preference keys and their first-run default.
namespace kq::qb {

class QBPlayerPrefsKeys {
public:
    static constexpr const char* QB_PLAYER_PREFS_INITIALIZED = "QBPlayerPrefsInitialized";
    // The player account record in the prefixed-Base64 form (20-character prefix).
    static constexpr const char* PLAYER_DATA = "playerData";

    // Called at start-up before anything reads the prefs: when "QBPlayerPrefsInitialized" is
    // absent, sets it to 1 and stores an empty "playerData"; otherwise writes nothing.
    static void EnsureDefaults();
};

}  // namespace kq::qb
