#include "apps/standins/MetagamePanels.hpp"

#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/LocalisedLabels.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"

namespace kq::standins {

namespace fw = ::qb::ui::framework;

void StandInPanel::Start() {
    if (auto* label = fw::FindChildComponent<ui::Label>(GetGameObject(), "Title")) label->SetText(name_);
}

void VillageCanvasController::Construct(lib::input::InputManager& inputManager,
                                        qb::level::LevelSelectionService& selection, di::SignalBus& signalBus,
                                        lib::localisation::LocalisationService* localisation) {
    PanelMenuCanvasController::Construct(inputManager);
    selection_ = &selection;
    signalBus_ = &signalBus;
    localisation_ = localisation;
}

void VillageCanvasController::Start() {
    StandInPanel::Start();
    if (auto* play = fw::FindChildComponent<ui::Button>(GetGameObject(), kPlayPath)) {
        play->onClick.AddListener([this] {
            if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) {
                main->OpenPregameScreen();
            }
        });
    }
    if (signalBus_ != nullptr) {
        signalBus_->Subscribe<lib::localisation::LocaChangeSignal>(this, &VillageCanvasController::UpdatePlayText);
    }
    UpdatePlayText();
}

void VillageCanvasController::OnDestroy() {
    if (signalBus_ != nullptr) {
        signalBus_->TryUnsubscribe<lib::localisation::LocaChangeSignal>(this, &VillageCanvasController::UpdatePlayText);
    }
    StandInPanel::OnDestroy();
}

void VillageCanvasController::UpdatePlayText() {
    auto* label = fw::FindChildComponent<ui::Label>(GetGameObject(), kPlayLabelPath);
    if (label == nullptr || selection_ == nullptr) return;
    const auto* provider = selection_->ProgressProvider();
    const int number = provider != nullptr ? provider->CurrentLevel() + 1 : 1;
    std::string phrase = "{0}";
    if (localisation_ != nullptr && localisation_->Initialized()) localisation_->TryGetPhrase("common_level_number", phrase);
    label->SetText(lib::Format(phrase, std::to_string(number)));
}

void VillageCanvasController::HideUI(bool instantly) {
    if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) main->HideUI(instantly);
}

void VillageCanvasController::ShowUI() {
    if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) main->ShowUI();
}

void VillageCanvasController::OpenChaptersOverview() { engine::Log::Info("Village: the chapters overview is not built yet"); }

void QuitApplicationConfirmationPopupCanvasController::Awake() {
    StandInDismissableScreen::Awake();
    if (auto* quit = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Quit")) {
        quit->onClick.AddListener([this] {
            if (onQuit_) onQuit_();
        });
    }
    if (auto* goOn = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Continue")) {
        goOn->onClick.AddListener([this] { Dismiss(); });
    }
}

void QuitApplicationConfirmationPopupCanvasController::Start() {
    StandInDismissableScreen::Start();
    ::qb::ui::metagame::SetLocalisedTexts(localisation_, GetGameObject(),
                                          {{"Frame/Title", "metagame_quit_title"},
                                           {"Frame/Text", "metagame_quit_text"},
                                           {"Frame/Quit/Caption", "metagame_quit_quit"},
                                           {"Frame/Continue/Caption", "metagame_quit_continue"}});
}

void QuitApplicationConfirmationPopupCanvasController::Dismiss() {
    if (onContinue_) {
        onContinue_();
    } else {
        StandInDismissableScreen::Dismiss();
    }
}

void PregameCanvasController::CanvasDidAppear() {
    StandInDismissableScreen::CanvasDidAppear();
    if (loading_ || scenes_ == nullptr) return;
    loading_ = true;
    engine::Log::Info("Pregame stand-in: playing the level");
    scenes_->LoadScene(lib::scenes::SceneIndex::bubbleshooter);
}

void RegisterMetagamePanelStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    registry.Register<GrulkCollectionCanvasController>("KQ.QB.UI.GrulkCollectionCanvasController");
    injectors.Add<GrulkCollectionCanvasController>();
    registry.Register<ChallengesCanvasController>(metagame::IChallengesPanel::TypeId);
    injectors.Add<ChallengesCanvasController>();
    registry.Register<SocialCanvasController>("KQ.QB.UI.SocialCanvasController");
    injectors.Add<SocialCanvasController>();
    registry.Register<VillageCanvasController>(metagame::IVillagePanel::TypeId);
    injectors.Add<VillageCanvasController>();
    fw::RegisterScreenClass<QuitApplicationConfirmationPopupCanvasController>(
        registry, QuitApplicationConfirmationPopupCanvasController::FullName);
    injectors.Add<QuitApplicationConfirmationPopupCanvasController>();
    fw::RegisterScreenClass<PregameCanvasController>(registry, PregameCanvasController::FullName);
    injectors.Add<PregameCanvasController>();
}

std::vector<std::pair<std::string, std::string>> MetagamePanelTemplates() {
    return {{"KQ.QB.UI.ShopCanvasController", "MetagamePanel"},
            {"KQ.QB.UI.GrulkCollectionCanvasController", "MetagamePanel"},
            {metagame::IVillagePanel::TypeId, "VillagePanel"},
            {metagame::IChallengesPanel::TypeId, "MetagamePanel"},
            {"KQ.QB.UI.SocialCanvasController", "MetagamePanel"}};
}

}  // namespace kq::standins
