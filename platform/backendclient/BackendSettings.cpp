/*
 * Keeps one process-wide optional settings value behind one mutex. Writing, reading and resetting
 * all take that lock, and readers get a copy, so no reference to the shared value outlives the
 * lock.
 */
#include "platform/backendclient/BackendSettings.hpp"

#include <mutex>

#include "platform/engine/Log.hpp"

namespace backendclient {
namespace {

// A function-local static is built on first use, so a call made during static initialisation still
// finds it ready.
std::mutex& SettingsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<BackendSettings>& Stored() {
    static std::optional<BackendSettings> settings;
    return settings;
}

}  // namespace

bool BackendClientSettings::Set(BackendSettings settings) {
    std::lock_guard lock(SettingsMutex());
    auto& stored = Stored();
    // Equal values pass this test and return true, so repeating the same set-up succeeds.
    if (stored && *stored != settings) {
        engine::Log::Error("The backend settings are written once per start; the new ones for title " +
                           settings.TitleId + " are ignored");
        return false;
    }
    stored = std::move(settings);
    return true;
}

std::optional<BackendSettings> BackendClientSettings::Current() {
    std::lock_guard lock(SettingsMutex());
    return Stored();
}

void BackendClientSettings::Reset() {
    std::lock_guard lock(SettingsMutex());
    Stored().reset();
}

}  // namespace backendclient
