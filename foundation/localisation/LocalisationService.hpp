#pragma once
// Every text of the game in the selected language. Texts come from one dictionary asset per
// language; the default language's dictionary stays loaded as the fallback for keys the
// selected language lacks. Each start begins in the device's language (mapped through
// "LocaMappingConfig"); a change of language is announced with LocaChangeSignal.
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/assets/IAssetSource.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "foundation/localisation/Languages.hpp"
#include "foundation/localisation/LocaMappingConfig.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/SystemLanguage.hpp"

namespace kq::lib::localisation {

class LocalisationService final : public startup::IOrderedInitItem,
                                  public startup::IOrderedResetItem,
                                  public startup::IOrderedReinitItem {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    // `signalBus` must have LocaChangeSignal declared.
    LocalisationService(const assetbundles::IAssetSource& assetFactory, di::SignalBus& signalBus);

    float LoadingProgress() const override { return initialized_ ? 1.0f : 0.0f; }
    std::string LoadingMessage() const override { return "Loading localisations"; }
    // Loads the mapping and the default dictionary, then selects the device's language. A
    // missing asset fails the step with a message naming it.
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    // Only marks the service uninitialised; the next StartLoading rebuilds everything.
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    bool Initialized() const { return initialized_; }

    // The text of the key in the selected language, else in the default one; none (and an
    // error) when neither has it.
    std::optional<std::string> GetPhrase(const std::string& key) const;
    // The same lookup, silent.
    bool TryGetPhrase(const std::string& key, std::string& phrase) const;
    // The text in the default language only; none (and an error) when it lacks the key.
    std::optional<std::string> GetPhraseFromFallbackDictionary(const std::string& key) const;

    // Selects a language: nothing when it is already selected; otherwise swaps the dictionary
    // and fires LocaChangeSignal. A language whose dictionary is missing is not selected.
    void SetLanguage(Languages language);
    // Selects the language the configuration maps the device language to.
    void SetLanguage(engine::SystemLanguage systemLanguage);

    // The current device language mapped through the configuration.
    Languages GetSystemLanguage() const;
    bool IsUsingDefaultLanguage() const { return selectedLanguage_ == defaultLanguage_; }
    Languages SelectedLanguage() const { return selectedLanguage_; }
    Languages DefaultLanguage() const { return defaultLanguage_; }
    // Language to display name, in the configuration's order.
    const OrderedMap<Languages, std::string>& SupportedLanguages() const { return supportedLanguages_; }

private:
    std::optional<Dictionary> LoadDictionary(Languages language) const;
    // SetLanguage's work; false when the language's dictionary asset is missing.
    bool ChangeLanguage(Languages language);
    static std::string DictionaryAssetName(Languages language);
    static void LogMissingKey(const std::string& key);

    const assetbundles::IAssetSource& assetFactory_;
    di::SignalBus& signalBus_;
    bool initialized_ = false;
    LocaMappingConfig locaMappingConfig_;
    Dictionary mainDictionary_;
    Dictionary fallbackDictionary_;
    Languages selectedLanguage_ = Languages::en;
    Languages defaultLanguage_ = Languages::en;
    OrderedMap<Languages, std::string> supportedLanguages_;
};

}  // namespace kq::lib::localisation
