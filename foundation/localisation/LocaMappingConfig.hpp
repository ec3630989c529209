#pragma once
// The configuration asset "LocaMappingConfig": the fallback language, and which device
// language selects which of the game's languages, with the name each language shows itself by.
#include <string>
#include <vector>

#include "foundation/localisation/Languages.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "platform/engine/SystemLanguage.hpp"

namespace kq::lib::localisation {

class LocaMappingConfig {
public:
    static constexpr const char* AssetName = "LocaMappingConfig";

    struct LocalisationLanguage {
        engine::SystemLanguage SystemLanguage = engine::SystemLanguage::Unknown;
        Languages LocaLanguage = Languages::en;
        std::string LanguageName;  // in the language itself
    };

    Languages defaultLanguage = Languages::en;
    std::vector<LocalisationLanguage> languages;  // each LocaLanguage at most once

    Languages DefaultLanguage() const { return defaultLanguage; }
    // The language of the first entry for that device language; the default language when none.
    Languages GetLocaLanguageForSystemLanguage(engine::SystemLanguage systemLanguage) const;
    // The display name of the first entry of that language; empty when no entry lists it.
    std::string GetLanguageName(Languages language) const;
    // Language to display name over all entries, in list order.
    OrderedMap<Languages, std::string> GetSupportedLanguages() const;
};

QB_JSON_RECORD(LocaMappingConfig::LocalisationLanguage, SystemLanguage, LocaLanguage, LanguageName)
QB_JSON_RECORD(LocaMappingConfig, defaultLanguage, languages)

}  // namespace kq::lib::localisation
