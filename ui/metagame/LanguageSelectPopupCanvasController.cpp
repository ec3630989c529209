/*
 * Fills the language popup with one toggle per supported language each time it appears, and
 * removes them when it has gone. The toggle matching the stored language code starts switched on.
 * Switching another on stores its code in the player prefs and passes the language to the
 * localisation service.
 */
#include "ui/metagame/LanguageSelectPopupCanvasController.hpp"

#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::metagame {

using kq::lib::localisation::Languages;

// A toggle factory that is already set is kept, and the asset factory is used only when there is
// none. The lambda holds the raw pointer, so the asset factory must outlive its use.
void LanguageSelectPopupCanvasController::Construct(kq::lib::assetbundles::AssetFactory* assetFactory,
                                                    kq::lib::localisation::LocalisationService& localisationService) {
    localisationService_ = &localisationService;
    if (assetFactory != nullptr && !toggleFactory_) {
        toggleFactory_ = [assetFactory](engine::Transform& parent) {
            return assetFactory->Instantiate(kLanguageTogglePrefab, &parent);
        };
    }
}

void LanguageSelectPopupCanvasController::CanvasWillAppear() {
    framework::BasePopupCanvasController::CanvasWillAppear();
    if (localisationService_ == nullptr || !toggleFactory_) return;
    engine::GameObject* panel = framework::FindChild(GetGameObject(), kTogglesPanelPath);
    // A layout without the toggles panel still works: the toggles then go directly under the
    // popup's own object.
    if (panel == nullptr) panel = &GetGameObject();
    // The group lets every toggle be off: a stored name that matches no language shows none on.
    auto& group = GetGameObject().AddComponent<::ui::ToggleGroup>();
    group.allowSwitchOff = true;
    toggleGroup_ = engine::ObjectRef<::ui::ToggleGroup>(&group);
    const std::string stored = prefs::PlayerPrefs::GetString(kq::lib::PlayerPrefsKeys::LOCALIZATION);
    for (const auto& [language, displayName] : localisationService_->SupportedLanguages()) {
        engine::GameObject* object = toggleFactory_(panel->GetTransform());
        auto* toggle = object != nullptr ? object->GetComponentInChildren<::ui::Toggle>() : nullptr;
        if (toggle == nullptr) {
            ::engine::Log::Error("The language toggle template has no toggle");
            continue;
        }
        // Named after its language, so each toggle has a path of its own.
        object->SetName(std::string(kLanguageTogglePrefab) + "_" + kq::lib::localisation::LanguageCode(language));
        // The starting state is set silently, before the toggle joins the group and gets its
        // listener, so showing the stored language does not count as a choice.
        toggle->SetIsOnWithoutNotify(kq::lib::localisation::LanguageCode(language) == stored);
        toggle->SetGroup(&group);
        // Each listener captures its own copy, because it runs long after the loop variable is
        // gone.
        const Languages chosen = language;
        toggle->onValueChanged.AddListener([this, chosen](bool isOn) {
            // The toggle going off also reports a change, so only the one going on selects. The
            // flag holds back changes raised while the list is still being built.
            if (isOn && togglesWereInitialized_) OnLanguageSelected(chosen);
        });
        if (auto* label = object->GetComponentInChildren<::ui::Label>()) label->SetText(displayName);
        languageToggles_.emplace_back(toggle);
    }
    togglesWereInitialized_ = true;
}

// Stores the same code that CanvasWillAppear compares with, so the choice is switched on at the
// next appearance.
void LanguageSelectPopupCanvasController::OnLanguageSelected(Languages language) {
    prefs::PlayerPrefs::SetString(kq::lib::PlayerPrefsKeys::LOCALIZATION, kq::lib::localisation::LanguageCode(language));
    if (localisationService_ != nullptr) localisationService_->SetLanguage(language);
}

// Undoes CanvasWillAppear, so the next appearance starts from an empty list. Listeners are removed
// before a toggle leaves the group, so no change raised by the teardown can select a language.
void LanguageSelectPopupCanvasController::CanvasDidDisappear() {
    framework::BasePopupCanvasController::CanvasDidDisappear();
    auto* scenes = engine::SceneManager::Current();
    for (auto& ref : languageToggles_) {
        if (auto* toggle = ref.Get()) {
            toggle->onValueChanged.RemoveAllListeners();
            toggle->SetGroup(nullptr);
            if (scenes != nullptr) scenes->Destroy(toggle->GetGameObject());
        }
    }
    languageToggles_.clear();
    // The group sits on the popup's own object, so only the component is destroyed; the next
    // appearance adds a new one.
    if (auto* group = toggleGroup_.Get(); group != nullptr && scenes != nullptr) scenes->Destroy(*group);
    toggleGroup_ = {};
    togglesWereInitialized_ = false;
}

}  // namespace qb::ui::metagame
