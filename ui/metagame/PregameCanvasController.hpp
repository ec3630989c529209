#pragma once
// The screen between the Play button and the level: it names the level and its game mode, hosts
// the character choice and the challenge overlay, and starts the level. Play spends one life on the
// backend under the spinner with all input off, retrying after growing pauses of game time, and
// loads the level scene once the backend has confirmed; every attempt of one press carries the
// same operation id, so a life the backend spent but whose answer was lost is never spent twice.
// In the level scene (retry mode) closing goes back to the metagame scene, and a press without
// lives opens the out-of-lives popup, which plays on once a life is back.
#include <memory>
#include <string>

#include "board/config/IConfigurationSource.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/metagame/IGlitterFeverChallenge.hpp"
#include "ui/metagame/IGlitterFeverOverlay.hpp"
#include "ui/metagame/IGrulkSelectionController.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace qb::ui::metagame {

class PregameCanvasController final : public framework::BaseCanvasController, public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PregameCanvasController";
    static constexpr const char* kTemplate = "PregameScreen";
    static constexpr const char* TRANSITION_PREGAME_OUT_OF_LIVES = "Pregame->OutOfLives";
    static constexpr const char* TRANSITION_PREGAME_METAGAME = "Pregame->Metagame";
    static constexpr int CONSUME_LIFE_RETRIES = 3;
    static constexpr double CONSUME_LIFE_RETRY_DELAY_MODIFIER = 0.5;  // seconds of game time
    static constexpr const char* NoLivesInMetagameError = "Metagame: We have no lives but are on the pregame screen. Bailing.";
    static constexpr const char* LifeSpentMessage = "Pregame: a life is spent; the level loads";
    static constexpr const char* kCollectionPanelClass = "KQ.QB.UI.GrulkCollectionCanvasController";
    // The template's parts.
    static constexpr const char* kGameModeTextPath = "Frame/GameModeText";
    static constexpr const char* kLevelTextPath = "Frame/LevelText";
    static constexpr const char* kGameModePath = "Frame/GameMode";
    static constexpr const char* kPlayButtonPath = "Frame/Play";
    static constexpr const char* kCloseButtonPath = "Frame/Close";

    struct Services {
        kq::lib::backend::ILivesService* livesService = nullptr;
        di::SignalBus* signalBus = nullptr;
        kq::lib::scenes::SceneService* sceneService = nullptr;
        kq::qb::level::LevelSelectionService* levelSelectionService = nullptr;
        kq::lib::localisation::LocalisationService* localisationService = nullptr;
        const kq::lib::configs::IConfigurationSource* configsProvider = nullptr;
        const ActiveChallengeLookup* activeChallenge = nullptr;
        const IGrulksCollectionService* grulksCollectionService = nullptr;
        kq::lib::spinner::ISpinner* spinner = nullptr;
        kq::qb::bubbleshooter::IRestartPopup* restartPopup = nullptr;
        const kq::lib::registry::ClassRegistry* classes = nullptr;  // null: the shared registry
    };
    using Inject = di::Deps<kq::lib::backend::ILivesService&, di::SignalBus&, kq::lib::scenes::SceneService*,
                            kq::qb::level::LevelSelectionService&, kq::lib::localisation::LocalisationService*,
                            const kq::lib::configs::IConfigurationSource*, ActiveChallengeLookup&,
                            IGrulksCollectionService*, kq::lib::spinner::ISpinner*, kq::qb::bubbleshooter::IRestartPopup*,
                            const kq::lib::registry::ClassRegistry*>;
    void Construct(kq::lib::backend::ILivesService& livesService, di::SignalBus& signalBus,
                   kq::lib::scenes::SceneService* sceneService, kq::qb::level::LevelSelectionService& levelSelectionService,
                   kq::lib::localisation::LocalisationService* localisationService,
                   const kq::lib::configs::IConfigurationSource* configsProvider, ActiveChallengeLookup& activeChallenge,
                   IGrulksCollectionService* grulksCollectionService, kq::lib::spinner::ISpinner* spinner,
                   kq::qb::bubbleshooter::IRestartPopup* restartPopup, const kq::lib::registry::ClassRegistry* classes);
    void Construct(const Services& services) { services_ = services; }

    // Called by the level's retry popup while its edge to this screen is prepared.
    void Setup(bool retryMode) { retryMode_ = retryMode; }
    ::ui::Button* PlayButton() const { return playButton_.Get(); }
    kq::qb::bubbleshooter::GrulkCharacter SelectedGrulk() const { return selectedGrulk_; }
    int LifeConsumeRetries() const { return lifeConsumeRetries_; }

    void OnPlayClicked();
    void OnCloseClicked();
    void Dismiss() override;
    using CanvasController::Dismiss;

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowLevel();
    void GrulkSelected(kq::qb::bubbleshooter::GrulkCharacter character);
    engine::Routine ConsumeLifeRoutine(double wait);
    void OnLifeConsumed(bool consumed);
    engine::Routine LoadLevelRoutine();
    void SetInput(bool enabled);
    std::string Phrase(const std::string& key, const std::string& fallback) const;

    Services services_;
    engine::ObjectRef<::ui::Button> playButton_;
    IGrulkSelectionController* grulkSelectionController_ = nullptr;
    IGlitterFeverOverlay* glitterFeverOverlayController_ = nullptr;
    bool levelShown_ = false;
    bool retryMode_ = false;
    kq::qb::bubbleshooter::GrulkCharacter selectedGrulk_ = kq::qb::bubbleshooter::GrulkCharacter::None;
    int lifeConsumeRetries_ = 0;
    // The operation id of the press being played: every attempt of one press sends it again.
    std::string consumeOperationUid_;
};

}  // namespace qb::ui::metagame
