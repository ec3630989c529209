#pragma once
// The language selection popup: at each appearance it builds one toggle per supported language
// (the stored one switched on before it is listened to, so opening the popup changes nothing);
// switching a toggle on stores that language under "LocaLanguage" and selects it at once. At its
// disappearance the toggles and their group go; the next appearance builds them anew.
#include <functional>
#include <vector>

#include "foundation/assets/AssetFactory.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Toggle.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"

namespace qb::ui::metagame {

class LanguageSelectPopupCanvasController final : public framework::BasePopupCanvasController,
                                                  public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LanguageSelectPopupCanvasController";
    static constexpr const char* kTogglesPanelPath = "Frame/Toggles";
    static constexpr const char* kLanguageTogglePrefab = "LanguageToggle";
    // Makes one toggle object under the parent (the template holds a toggle and a label).
    using ToggleFactory = std::function<engine::GameObject*(engine::Transform& parent)>;

    using Inject = di::Deps<kq::lib::assetbundles::AssetFactory*, kq::lib::localisation::LocalisationService&>;
    void Construct(kq::lib::assetbundles::AssetFactory* assetFactory,
                   kq::lib::localisation::LocalisationService& localisationService);
    void SetToggleFactory(ToggleFactory factory) { toggleFactory_ = std::move(factory); }

    void OnLanguageSelected(kq::lib::localisation::Languages language);
    const std::vector<engine::ObjectRef<::ui::Toggle>>& LanguageToggles() const { return languageToggles_; }

    void CanvasWillAppear() override;
    void CanvasDidDisappear() override;
    void Dismiss() override { DismissPopup(); }
    using CanvasController::Dismiss;

private:
    kq::lib::localisation::LocalisationService* localisationService_ = nullptr;
    ToggleFactory toggleFactory_;
    engine::ObjectRef<::ui::ToggleGroup> toggleGroup_;
    std::vector<engine::ObjectRef<::ui::Toggle>> languageToggles_;
    bool togglesWereInitialized_ = false;
};

}  // namespace qb::ui::metagame
