#pragma once
// The game's player preferences: one store for the run, reached from anywhere like the
// engine's own prefs. Start-up installs the file store in the persistent data folder;
// tests install an in-memory one.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsStore.hpp"

namespace prefs {

class PlayerPrefs {
public:
    // The file name of the store inside the persistent data folder.
    static constexpr const char* FileName = "playerprefs.sqlite";

    // Opens the file store in the engine's persistent data folder and makes it current.
    static void OpenInPersistentDataFolder();
    // Makes the given store current (null: none until the next Use or first access).
    static void Use(std::unique_ptr<PrefsStore> store);
    // The current store; an in-memory one (with a warning) when none was installed.
    static PrefsStore& Store();

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace prefs
