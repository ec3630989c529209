/*
 * Keeps the local player's progress as one JSON string in the preferences, falling back to a
 * default record when none is stored or it cannot be parsed.
 */
#include "services/backend/LocalBackendProgress.hpp"

#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::services::backend {

LocalBackendProgress LocalBackendProgress::Load() {
    const std::string text = prefs::PlayerPrefs::GetString(PrefsKey);
    if (text.empty()) return {};
    if (auto progress = lib::serialization::JsonRecord::FromJson<LocalBackendProgress>(text)) return *progress;
    engine::Log::Error(std::string("Local backend: the stored progress cannot be read; it was moved to ") +
                       DamagedPrefsKey + " and a new player starts");
    // Copy before deleting, so the text is never without a stored key; a later damaged text
    // replaces this copy.
    prefs::PlayerPrefs::SetString(DamagedPrefsKey, text);
    prefs::PlayerPrefs::DeleteKey(PrefsKey);
    return {};
}

void LocalBackendProgress::Save() const {
    prefs::PlayerPrefs::SetString(PrefsKey, lib::serialization::JsonRecord::ToJson(*this));
}

}  // namespace kq::services::backend
