/*
 * Loads one dictionary per language and answers key lookups from two of them, the selected
 * language's and the default's. StartLoading must succeed first: it stores the mapping, fills both
 * dictionaries with the default language and then switches to the device's language. Each later
 * switch takes the same path through ChangeLanguage, which replaces the main dictionary and tells
 * listeners over the signal bus. The fallback dictionary changes only in StartLoading.
 */
#include "foundation/localisation/LocalisationService.hpp"

#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/localisation/LocaDictionary.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::localisation {
namespace {

std::string MissingAsset(const std::string& assetName) {
    return "LocalisationService: Could not load the asset '" + assetName + "'.";
}

}  // namespace

LocalisationService::LocalisationService(const assetbundles::IAssetSource& assetFactory, di::SignalBus& signalBus)
    : assetFactory_(assetFactory), signalBus_(signalBus) {}

void LocalisationService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    auto config = assetFactory_.GetAsset<LocaMappingConfig>(LocaMappingConfig::AssetName);
    if (!config) {
        onFailure(MissingAsset(LocaMappingConfig::AssetName));
        return;
    }
    // Stored before anything else, because the default language, the supported languages and the
    // device language mapping are all read from this member.
    locaMappingConfig_ = std::move(*config);

    defaultLanguage_ = locaMappingConfig_.DefaultLanguage();
    auto fallback = LoadDictionary(defaultLanguage_);
    if (!fallback) {
        onFailure(MissingAsset(DictionaryAssetName(defaultLanguage_)));
        return;
    }
    fallbackDictionary_ = std::move(*fallback);
    mainDictionary_ = fallbackDictionary_;
    // Must match what mainDictionary_ now holds. On a repeated start a stale value equal to the
    // device's language would make ChangeLanguage return early and leave the default texts in
    // place.
    selectedLanguage_ = defaultLanguage_;

    supportedLanguages_ = locaMappingConfig_.GetSupportedLanguages();

    // The language picked in the language choice is not read: every start begins in the
    // device's language.
    const Languages startLanguage = GetSystemLanguage();
    // When the device's language is the default one, this succeeds without loading anything or
    // firing a signal.
    if (!ChangeLanguage(startLanguage)) {
        onFailure(MissingAsset(DictionaryAssetName(startLanguage)));
        return;
    }

    // Set before the callback, so code run by onSuccess already sees the service as initialised.
    initialized_ = true;
    onSuccess();
}

// The dictionaries and the selected language are kept, so lookups still answer with the old texts
// until the next start.
void LocalisationService::Reset(startup::OnSuccess onSuccess, startup::OnFailure /*onFailure*/) {
    initialized_ = false;
    onSuccess();
}

std::optional<std::string> LocalisationService::GetPhrase(const std::string& key) const {
    std::string phrase;
    if (TryGetPhrase(key, phrase)) return phrase;
    LogMissingKey(key);
    return std::nullopt;
}

bool LocalisationService::TryGetPhrase(const std::string& key, std::string& phrase) const {
    // The order gives the selected language priority. A key present with an empty text counts as
    // found and does not fall through to the default language.
    for (const Dictionary* dictionary : {&mainDictionary_, &fallbackDictionary_}) {
        if (const auto it = dictionary->find(key); it != dictionary->end()) {
            phrase = it->second;
            return true;
        }
    }
    // On a miss the caller's phrase is left untouched.
    return false;
}

std::optional<std::string> LocalisationService::GetPhraseFromFallbackDictionary(const std::string& key) const {
    if (const auto it = fallbackDictionary_.find(key); it != fallbackDictionary_.end()) return it->second;
    LogMissingKey(key);
    return std::nullopt;
}

void LocalisationService::SetLanguage(Languages language) {
    if (!ChangeLanguage(language)) {
        engine::Log::Error(MissingAsset(DictionaryAssetName(language)) + " The language stays " +
                           LanguageCode(selectedLanguage_) + ".");
    }
}

void LocalisationService::SetLanguage(engine::SystemLanguage systemLanguage) {
    SetLanguage(locaMappingConfig_.GetLocaLanguageForSystemLanguage(systemLanguage));
}

Languages LocalisationService::GetSystemLanguage() const {
    return locaMappingConfig_.GetLocaLanguageForSystemLanguage(engine::DeviceLanguage::Current());
}

bool LocalisationService::ChangeLanguage(Languages language) {
    if (language == selectedLanguage_) return true;
    if (language == defaultLanguage_) {
        mainDictionary_ = fallbackDictionary_;
    } else {
        // Loaded into a local first, so a missing asset leaves the current dictionary and
        // selection as they were.
        auto dictionary = LoadDictionary(language);
        if (!dictionary) return false;
        mainDictionary_ = std::move(*dictionary);
    }
    // Updated before the signal fires, so a listener that asks for phrases or the selected
    // language gets the new ones.
    selectedLanguage_ = language;
    // The previous dictionary's memory is released as it is replaced above; there is no
    // collector to force here.
    signalBus_.Fire(LocaChangeSignal(language));
    return true;
}

std::optional<LocalisationService::Dictionary> LocalisationService::LoadDictionary(Languages language) const {
    const auto asset = assetFactory_.GetAsset<LocaDictionary>(DictionaryAssetName(language));
    if (!asset) return std::nullopt;
    return asset->GetDictionary();
}

std::string LocalisationService::DictionaryAssetName(Languages language) {
    return LocaDictionary::LANGUAGE_ASSET_PREFIX + LanguageCode(language);
}

void LocalisationService::LogMissingKey(const std::string& key) {
    engine::Log::Error("Localisation key '" + key + "' is not found!");
}

}  // namespace kq::lib::localisation
