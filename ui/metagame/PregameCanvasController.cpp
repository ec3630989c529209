/*
 * Shows the level about to be played, lets the player pick a character and pays one life before
 * the level scene loads. ShowLevel fills the texts and hooks up the selection, whose answer
 * enables the play button. A press on play blocks input, shows the spinner and runs
 * ConsumeLifeRoutine; OnLifeConsumed then either loads the level, tries again after a growing
 * delay, or gives up with the restart popup. Closing goes back to the main screen by a transition,
 * or by a scene load in retry mode.
 */
#include "ui/metagame/PregameCanvasController.hpp"

#include "backend/protocol/OperationUids.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/metagame/IGrulkPowerInfoPopup.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"

namespace qb::ui::metagame {

using kq::qb::bubbleshooter::GrulkCharacter;
namespace scenes = kq::lib::scenes;

void PregameCanvasController::Construct(kq::lib::backend::ILivesService& livesService, di::SignalBus& signalBus,
                                        scenes::SceneService* sceneService,
                                        kq::qb::level::LevelSelectionService& levelSelectionService,
                                        kq::lib::localisation::LocalisationService* localisationService,
                                        const kq::lib::configs::IConfigurationSource* configsProvider,
                                        ActiveChallengeLookup& activeChallenge,
                                        IGrulksCollectionService* grulksCollectionService,
                                        kq::lib::spinner::ISpinner* spinner,
                                        kq::qb::bubbleshooter::IRestartPopup* restartPopup,
                                        const kq::lib::registry::ClassRegistry* classes) {
    // The list is matched to the fields of services_ by position, so both orders must change
    // together. Just the addresses are kept: the services have to outlive this screen, and those
    // passed as pointers may be null, which is why they are checked where they are used.
    services_ = {&livesService,       &signalBus,      sceneService,     &levelSelectionService,
                 localisationService, configsProvider, &activeChallenge, grulksCollectionService,
                 spinner,             restartPopup,    classes};
}

void PregameCanvasController::Awake() {
    BaseCanvasController::Awake();
    engine::GameObject& root = GetGameObject();
    if (auto* play = framework::FindChildComponent<::ui::Button>(root, kPlayButtonPath)) {
        playButton_ = engine::ObjectRef<::ui::Button>(play);
        play->onClick.AddListener([this] { OnPlayClicked(); });
    }
    if (auto* close = framework::FindChildComponent<::ui::Button>(root, kCloseButtonPath)) {
        // Outside retry mode the close button goes back to the main screen like the back button.
        close->onClick.AddListener([this] {
            // A press during a running transition is dropped, so a double tap cannot start a
            // second one.
            if (IsTransitioning()) return;
            OnCloseClicked();
            if (!retryMode_) PerformTransitionWithIdentifier(TRANSITION_PREGAME_METAGAME);
        });
    }
    // Both are optional parts of the layout, found by interface; a null result is checked at each
    // later use.
    grulkSelectionController_ = root.GetComponentInChildren<IGrulkSelectionController>(true);
    glitterFeverOverlayController_ = root.GetComponentInChildren<IGlitterFeverOverlay>(true);
}

// Gives the fallback in three cases: no localisation service, a service that is not initialized
// yet, and a key without a phrase.
std::string PregameCanvasController::Phrase(const std::string& key, const std::string& fallback) const {
    std::string phrase;
    auto* localisation = services_.localisationService;
    if (localisation != nullptr && localisation->Initialized() && localisation->TryGetPhrase(key, phrase)) return phrase;
    return fallback;
}

void PregameCanvasController::Start() {
    BaseCanvasController::Start();
    ShowLevel();
}

void PregameCanvasController::ShowLevel() {
    // The screen may appear before its first frame: whichever comes first fills it, once.
    if (levelShown_) return;
    levelShown_ = true;
    engine::GameObject& root = GetGameObject();
    const kq::qb::level::IFunnelProgressProvider* provider =
        services_.levelSelectionService != nullptr ? services_.levelSelectionService->ProgressProvider() : nullptr;
    // A missing service, provider or level all end up as a null level: the game mode part is then
    // skipped, while the level number and the selection are still set up.
    const std::shared_ptr<const kq::qb::level::LevelModel> level =
        provider != nullptr ? provider->CurrentLevelModel() : nullptr;

    if (level != nullptr && services_.configsProvider != nullptr) {
        const auto modes = kq::lib::configs::GetConfiguration<kq::qb::bubbleshooter::GameModesConfiguration>(
            *services_.configsProvider,
            services_.classes != nullptr ? *services_.classes : kq::lib::registry::ClassRegistry::Shared());
        // Empty both when the whole configuration is missing and when it has no entry for this
        // mode; either way the error below is logged and the labels keep what they had.
        const auto mode = modes ? modes->GetConfiguration(level->GameModeModel.GameModeType) : std::nullopt;
        if (mode) {
            if (auto* text = framework::FindChildComponent<::ui::Label>(root, kGameModeTextPath)) {
                // The key doubles as its own fallback, so a missing translation shows up as the
                // raw key.
                text->SetText(Phrase(mode->DescriptionLocaKey(), mode->DescriptionLocaKey()));
            }
            if (auto* icon = framework::FindChildComponent<::ui::Image>(root, kGameModePath)) icon->SetSpriteName(mode->Icon());
        } else {
            engine::Log::Error(kq::lib::Format("Pregame: no game mode configuration for mode {0}",
                                               static_cast<int>(level->GameModeModel.GameModeType)));
        }
    }
    if (auto* text = framework::FindChildComponent<::ui::Label>(root, kLevelTextPath)) {
        // Levels are counted from 0 inside and shown from 1: a CurrentLevel of 41 is shown as 42.
        // Without a phrase the pattern is a bare "{0}", which leaves the number alone on the
        // label.
        const int number = provider != nullptr ? provider->CurrentLevel() + 1 : 1;
        text->SetText(kq::lib::Format(Phrase("common_level_number", "{0}"), std::to_string(number)));
    }
    if (grulkSelectionController_ != nullptr) {
        grulkSelectionController_->Initialize(level);
        // The token lets the handler do nothing if the selection calls it after this screen has
        // been destroyed.
        grulkSelectionController_->OnGrulkSelected([this, alive = Token()](GrulkCharacter character) {
            if (alive.Alive()) GrulkSelected(character);
        });
    }
    // Play stays locked until GrulkSelected reports a character other than None.
    if (::ui::Button* play = playButton_.Get()) play->interactable = false;
}

void PregameCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    ShowLevel();
    // Must come after ShowLevel, which registers the selection handler and locks the play button;
    // in the other order a preselected character would go unheard or have its play button locked
    // again.
    if (grulkSelectionController_ != nullptr) grulkSelectionController_->InstantGrulkSelectionOnCanvasAppear();
}

void PregameCanvasController::CanvasDidAppear() {
    BaseCanvasController::CanvasDidAppear();
    if (services_.activeChallenge == nullptr || !services_.activeChallenge->IsChallengeActive()) return;
    if (glitterFeverOverlayController_ == nullptr) return;
    // The presenting screen decides how the overlay appears: coming from the main screen it is
    // initialized with true and that is all; from anywhere else it gets false and is animated a
    // second later.
    if (dynamic_cast<MetagameCanvasController*>(PresentingController()) != nullptr) {
        glitterFeverOverlayController_->Initialize(true);
        return;
    }
    glitterFeverOverlayController_->Initialize(false);
    // The overlay is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while captures live in the lambda object, which is gone at the end of this
    // statement, long before the wait is over.
    StartRoutine([](IGlitterFeverOverlay* overlay) -> engine::Routine {
        co_await engine::WaitRealtime{1.0};
        overlay->Animate({});
    }(glitterFeverOverlayController_));
}

void PregameCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    BaseCanvasController::PrepareForStoryboardTransition(transition);
    // A destination that is not a power popup, or is null, fails the cast and is left alone. The
    // popup gets the character selected at this moment.
    if (auto* info = dynamic_cast<IGrulkPowerInfoPopup*>(transition.destination)) info->Setup(selectedGrulk_);
}

void PregameCanvasController::GrulkSelected(GrulkCharacter character) {
    selectedGrulk_ = character;
    if (::ui::Button* play = playButton_.Get()) {
        play->interactable = character != GrulkCharacter::None;
        play->Refresh();
    }
    // The player stays on this screen when nothing is selected, when the collection service is
    // missing, or when the character is already claimed.
    if (character == GrulkCharacter::None || services_.grulksCollectionService == nullptr ||
        services_.grulksCollectionService->IsGrulkClaimed(character)) {
        return;
    }
    // A costume unlocked but not claimed: back to the main screen, which then shows the
    // collection panel once so that the player claims it.
    PerformTransitionWithIdentifier<MetagameCanvasController>(
        TRANSITION_PREGAME_METAGAME, [](MetagameCanvasController& main) {
            // The listener has to remove itself, but its id is known only once AddListener has
            // returned. The shared holder is captured first and filled afterwards, so the id is
            // there when the event fires. Without the removal, each later appearance of the main
            // screen would jump to the collection panel again.
            auto id = std::make_shared<::ui::Event<framework::BaseCanvasController&>::ListenerId>(0);
            *id = main.OnDidAppear.AddListener([&main, id](framework::BaseCanvasController&) {
                main.OnDidAppear.RemoveListener(*id);
                main.PanelController().FocusPanel(kCollectionPanelClass, false);
            });
        });
}

// Each switch-off needs a switch-on: OnPlayClicked turns input off, and OnLifeConsumed turns it on
// at success and at the final failure. Between retries it stays off, so play cannot be pressed
// twice.
void PregameCanvasController::SetInput(bool enabled) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(kq::lib::signals::ChangeInputStateSignal(enabled));
}

void PregameCanvasController::OnPlayClicked() {
    if (services_.livesService != nullptr && services_.livesService->AreLivesAvailable(1)) {
        SetInput(false);
        if (services_.spinner != nullptr) services_.spinner->ShowSpinner();
        // Made once for each press and kept in a field, so the retries repeat the same operation
        // and do not send a new one.
        consumeOperationUid_ = kq::qb::playfab::OperationUids::ConsumeLives();
        StartRoutine(ConsumeLifeRoutine(0.0));
        return;
    }
    // Without a life the active scene decides: in the metagame scene this is logged as an error
    // and nothing opens, in other scenes the out-of-lives popup is offered.
    const engine::Scene active = GetGameObject().Manager().GetActiveScene();
    if (active.Name() == engine::EnumNames<scenes::SceneIndex>::Name(scenes::SceneIndex::metagame)) {
        engine::Log::Error(NoLivesInMetagameError);
        return;
    }
    PerformTransitionWithIdentifier<popups::OutOfLivesCanvasController>(
        TRANSITION_PREGAME_OUT_OF_LIVES, [this, alive = Token()](popups::OutOfLivesCanvasController& popup) {
            popup.Setup(
                [this, alive] {
                    // Goes through the whole check again, so a popup that closes without a life
                    // gained leads back to the no-lives branch and not into the level. The popup
                    // may outlive this screen, hence the token.
                    if (alive.Alive()) OnPlayClicked();
                },
                std::nullopt);
        });
}

// A wait of 0 marks the first try, which goes out on the next frame; retries pass a positive
// number of seconds.
engine::Routine PregameCanvasController::ConsumeLifeRoutine(double wait) {
    if (wait > 0.0) {
        co_await engine::WaitSeconds{wait};
    } else {
        co_await engine::NextFrame{};
    }
    if (services_.livesService == nullptr) co_return;
    // The answer may arrive after the screen has gone; the token then drops it.
    services_.livesService->ConsumeLives(1, consumeOperationUid_, [this, alive = Token()](bool consumed) {
        if (alive.Alive()) OnLifeConsumed(consumed);
    });
}

void PregameCanvasController::OnLifeConsumed(bool consumed) {
    if (consumed) {
        engine::Log::Info(LifeSpentMessage);
        if (services_.spinner != nullptr) services_.spinner->HideSpinner();
        SetInput(true);
        // The scene switch stops every tween where it stands, the spinner's own appearance too,
        // which would leave it over the level: the switch starts once the spinner has gone (or
        // after a second of real time at the most).
        StartRoutine(LoadLevelRoutine());
        return;
    }
    // The count is compared before it is raised. Starting from 0 with a limit of 3, failures one
    // to four each start a retry, and the fifth finds 4 > 3 and ends here. Spinner and input are
    // restored before the popup, so the player can use it.
    if (lifeConsumeRetries_ > CONSUME_LIFE_RETRIES) {
        if (services_.spinner != nullptr) services_.spinner->HideSpinner();
        SetInput(true);
        if (services_.restartPopup != nullptr) services_.restartPopup->ShowRestartPopup();
        return;
    }
    ++lifeConsumeRetries_;
    // The delay grows in equal steps: with a modifier of 0.5 the retries wait 0.5 s, 1.0 s, 1.5 s
    // and so on. As the count was raised just before, the first retry already waits.
    StartRoutine(ConsumeLifeRoutine(lifeConsumeRetries_ * CONSUME_LIFE_RETRY_DELAY_MODIFIER));
}

engine::Routine PregameCanvasController::LoadLevelRoutine() {
    // Measured in real time, so a stopped or slowed game clock cannot stretch the limit.
    const double until = engine::Time::RealtimeSinceStartup() + 1.0;
    co_await engine::WaitUntil{[until] {
        // Both checks are needed for the spinner to count as gone: it must no longer be showing,
        // and its controller must no longer exist.
        const bool spinnerGone = !framework::SpinnerCanvasController::IsShowing() &&
                                 framework::SpinnerCanvasController::Instance() == nullptr;
        return spinnerGone || engine::Time::RealtimeSinceStartup() >= until;
    }};
    if (services_.sceneService != nullptr) services_.sceneService->LoadScene(scenes::SceneIndex::bubbleshooter);
}

void PregameCanvasController::OnCloseClicked() {
    // Does nothing outside retry mode; the callers then run the transition to the main screen
    // themselves.
    if (retryMode_ && services_.sceneService != nullptr) services_.sceneService->LoadScene(scenes::SceneIndex::metagame);
}

void PregameCanvasController::Dismiss() {
    // Follows the same steps as the close button, including the guard against a second transition.
    if (IsTransitioning()) return;
    OnCloseClicked();
    // In retry mode the metagame scene is loading; the level scene has no main screen to go to.
    if (!retryMode_) PerformTransitionWithIdentifier(TRANSITION_PREGAME_METAGAME);
}

}  // namespace qb::ui::metagame
