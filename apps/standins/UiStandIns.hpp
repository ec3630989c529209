#pragma once
// Stand-ins of the metagame shell: the metagame scene's services and its state machine with its states.
#include "apps/standins/StandIn.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/OverlayServices.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::standins {

// The device back-button handler is built.
using UIDeviceButtonHandler = ::qb::ui::framework::UIDeviceButtonHandler;
// So are the registry of the cameras a popup's still captures and the busy spinner.
using CameraCaptureService = ::qb::ui::framework::CameraCaptureService;
using Spinner = ::qb::ui::framework::Spinner;

// Stands in for the metagame scene's service.
class MetagameSceneManager final : public StandIn<MetagameSceneManager>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    MetagameSceneManager() : StandIn("the metagame scene's service") {}
};

// Stands in for the metagame's environment.
class EnvironmentManager final : public StandIn<EnvironmentManager> {
public:
    EnvironmentManager() : StandIn("the metagame's environment") {}
};

// Stands in for the metagame state machine, root of its states sub-container.
class MetagameStateMachine final : public StandIn<MetagameStateMachine>,
                                   public StandInTickable,
                                   public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;
    MetagameStateMachine() : StandIn("the metagame state machine, root of its states sub-container") {}
};

// Stands in for the metagame state resending a stored level result.
class LevelCompleteRequestResendState final : public StandIn<LevelCompleteRequestResendState> {
public:
    LevelCompleteRequestResendState() : StandIn("the metagame state resending a stored level result") {}
};

// Stands in for the metagame state preparing the village.
class PrepareVillageState final : public StandIn<PrepareVillageState> {
public:
    PrepareVillageState() : StandIn("the metagame state preparing the village") {}
};

// Stands in for the metagame state of the chapter panel.
class ChapterState final : public StandIn<ChapterState> {
public:
    ChapterState() : StandIn("the metagame state of the chapter panel") {}
};

// Stands in for the metagame state of the shop panel.
class ShopState final : public StandIn<ShopState> {
public:
    ShopState() : StandIn("the metagame state of the shop panel") {}
};

// Stands in for the metagame state of the challenge panel.
class ChallengesState final : public StandIn<ChallengesState> {
public:
    ChallengesState() : StandIn("the metagame state of the challenge panel") {}
};

// Stands in for the metagame state of the social panel.
class SocialState final : public StandIn<SocialState> {
public:
    SocialState() : StandIn("the metagame state of the social panel") {}
};

// Stands in for the metagame state of the character collection.
class GrulkCollectionState final : public StandIn<GrulkCollectionState> {
public:
    GrulkCollectionState() : StandIn("the metagame state of the character collection") {}
};

// Stands in for the metagame state of other screens.
class UIState final : public StandIn<UIState> {
public:
    UIState() : StandIn("the metagame state of other screens") {}
};

// Stands in for the metagame tutorial.
class FTUEManagerMetagame final : public StandIn<FTUEManagerMetagame> {
public:
    FTUEManagerMetagame() : StandIn("the metagame tutorial") {}
};

// Stands in for the village screen's tutorial.
class FTUEManagerVillageCanvasFSM final : public StandIn<FTUEManagerVillageCanvasFSM> {
public:
    FTUEManagerVillageCanvasFSM() : StandIn("the village screen's tutorial") {}
};

// Stands in for the metagame's resume flow.
class GameResumeFlowMetagame final : public StandIn<GameResumeFlowMetagame> {
public:
    GameResumeFlowMetagame() : StandIn("the metagame's resume flow") {}
};

// Stands in for the reward flights of a scene.
class DooberGenerator final : public StandIn<DooberGenerator>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    DooberGenerator() : StandIn("the reward flights of a scene") {}
};

// Stands in for the reload of the game after a long time in the background.
class MetagameRefreshService final : public StandIn<MetagameRefreshService>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    MetagameRefreshService() : StandIn("the reload of the game after a long time in the background") {}
};

// Stands in for the busy spinner overlay in the purchase test: logs every show and hide. The game
// binds the real spinner (Spinner above).
class SpinnerCanvasController final : public StandIn<SpinnerCanvasController>, public lib::spinner::ISpinner {
public:
    using Interfaces = di::Interfaces<lib::spinner::ISpinner>;
    SpinnerCanvasController() : StandIn("the busy spinner overlay") {}
    void ShowSpinner() override { engine::Log::Info("Spinner: shown"); }
    void HideSpinner() override { engine::Log::Info("Spinner: hidden"); }
};

}  // namespace kq::standins
