/*
 * Answers language questions by scanning the configured entries in list order, where the first
 * match decides.
 */
#include "foundation/localisation/LocaMappingConfig.hpp"

namespace kq::lib::localisation {

Languages LocaMappingConfig::GetLocaLanguageForSystemLanguage(engine::SystemLanguage systemLanguage) const {
    for (const auto& entry : languages) {
        if (entry.SystemLanguage == systemLanguage) return entry.LocaLanguage;
    }
    // Reached for a device language that no entry lists, and for every device language when the
    // list is empty.
    return defaultLanguage;
}

std::string LocaMappingConfig::GetLanguageName(Languages language) const {
    for (const auto& entry : languages) {
        if (entry.LocaLanguage == language) return entry.LanguageName;
    }
    // Empty text signals an unlisted language; unlike the device lookup, there is no fallback to
    // the default.
    return {};
}

OrderedMap<Languages, std::string> LocaMappingConfig::GetSupportedLanguages() const {
    OrderedMap<Languages, std::string> supported;
    for (const auto& entry : languages) supported.TryAdd(entry.LocaLanguage, entry.LanguageName);
    return supported;
}

}  // namespace kq::lib::localisation
