#pragma once
// Stand-ins of the metagame shell: the metagame scene's services and its state machine with its states.
#include "apps/standins/StandIn.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "ui/framework/OverlayServices.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/metagame/MetagameSceneServices.hpp"
#include "ui/metagame/environment/EnvironmentManager.hpp"
#include "ui/metagame/MetagameStateMachine.hpp"
#include "ui/metagame/resume/GameResumeFlowMetagame.hpp"
#include "ui/doobering/DooberGenerator.hpp"
#include "level_ui/tutorial/MetagameTutorial.hpp"
#include "level_ui/tutorial/VillageTutorial.hpp"

namespace kq::standins {

// The device back-button handler is built.
using UIDeviceButtonHandler = ::qb::ui::framework::UIDeviceButtonHandler;
// So are the registry of the cameras a popup's still captures and the busy spinner.
using CameraCaptureService = ::qb::ui::framework::CameraCaptureService;
using Spinner = ::qb::ui::framework::Spinner;

// The metagame scene's services (the audio hook-up and the reload after a long absence) are built.
using MetagameSceneManager = ::qb::ui::metagame::MetagameSceneManager;
using MetagameRefreshService = ::qb::ui::metagame::MetagameRefreshService;

// The metagame's environment is built: the world behind the panels and its camera rig.
using EnvironmentManager = ::qb::ui::metagame::EnvironmentManager;

// The metagame state machine and its states are built.
using MetagameStateMachine = ::qb::ui::metagame::MetagameStateMachine;
using LevelCompleteRequestResendState = ::qb::ui::metagame::LevelCompleteRequestResendState;
using PrepareVillageState = ::qb::ui::metagame::PrepareVillageState;
using ChapterState = ::qb::ui::metagame::ChapterState;
using ShopState = ::qb::ui::metagame::ShopState;
using ChallengesState = ::qb::ui::metagame::ChallengesState;
using SocialState = ::qb::ui::metagame::SocialState;
using GrulkCollectionState = ::qb::ui::metagame::GrulkCollectionState;
using UIState = ::qb::ui::metagame::UIState;
using ActiveEventLookup = ::qb::ui::metagame::ActiveEventLookup;

// The metagame tutorial is built.
using FTUEManagerMetagame = ::kq::qb::ftue::FTUEManagerMetagame;

// A metagame without its tutorial (the runs without the window's player): applies no module.
class NoMetagameTutorial final : public ::qb::ui::metagame::IFTUEManagerMetagame {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IFTUEManagerMetagame>;
    std::vector<lib::fsm::IFSMModifier*> ApplyModules(lib::fsm::FiniteStateMachine&, di::Container&) override { return {}; }
};

// The Village panel's tutorial is built.
using FTUEManagerVillageCanvasFSM = ::kq::qb::ftue::FTUEManagerVillageCanvasFSM;

// The metagame's resume flow is built (the app-rating request).
using GameResumeFlowMetagame = ::qb::ui::metagame::GameResumeFlowMetagame;

// The generator of a scene's reward flights is built.
using DooberGenerator = ::qb::ui::doobering::DooberGenerator;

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
