/*
 * Splices the first character power lesson into a level by signal instead of at boot.
 * ModifyGameFlow only stores the machine and container and subscribes; the first spawn signal
 * builds the lesson sequence and injects it behind the spawn state, and the leave signal restores
 * that state's saved transition. Each handler unsubscribes itself first, so one arming gives at
 * most one lesson.
 */
#include "level_ui/tutorial/LessonModules.hpp"

#include "foundation/fsm/ChangeInputState.hpp"
#include "foundation/fsm/DelayState.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level_ui/tutorial/BackgroundShadeStates.hpp"

namespace kq::qb::ftue {

using lib::bubbleshooter::signals::GrulkPowerSpawnSignal;
using lib::signals::FTUEStateLeaveSignal;

GrulkPower1Module::GrulkPower1Module(lib::configuration::ConfigsProvider* configsProvider, di::SignalBus& signalBus)
    : BaseFTUEModule(configsProvider), signalBus_(signalBus) {}

GrulkPower1Module::~GrulkPower1Module() {
    // The two flags mirror the subscriptions, so only a listener still registered is removed, and
    // a bus that has ended is left alone.
    if (signalBus_.IsEnded()) return;
    if (waitsForSpawn_) signalBus_.TryUnsubscribe<GrulkPowerSpawnSignal>(this, &GrulkPower1Module::OnGrulkPowerSpawn);
    if (waitsForLeave_) signalBus_.TryUnsubscribe<FTUEStateLeaveSignal>(this, &GrulkPower1Module::OnFtueStateLeave);
}

lib::fsm::FiniteStateMachine& GrulkPower1Module::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    if (!Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0005_bs_popup_02)) return stateMachine;
    // Kept as plain pointers until the spawn signal comes, so the machine and the container must
    // outlive that wait.
    gameplay_ = &stateMachine;
    diContainer_ = &diContainer;
    signalBus_.Subscribe<GrulkPowerSpawnSignal>(this, &GrulkPower1Module::OnGrulkPowerSpawn);
    waitsForSpawn_ = true;
    return stateMachine;
}

void GrulkPower1Module::OnGrulkPowerSpawn() {
    signalBus_.Unsubscribe<GrulkPowerSpawnSignal>(this, &GrulkPower1Module::OnGrulkPowerSpawn);
    waitsForSpawn_ = false;
    auto* spawn = FirstStateOf<bubbleshooter::GrulkPowerSpawnState>(*gameplay_);
    if (spawn == nullptr) return;
    spawnState_ = spawn;
    // Saved before InjectAfter below redirects the spawn state; read later, it would already lead
    // into the lesson.
    grulkPowerSpawnOriginalTransition_ = spawn->Finished();
    di::Container& c = *diContainer_;
    auto inputOff = std::make_shared<lib::fsm::ChangeInputState>(signalBus_);
    inputOff->Setup(false);
    auto inputOn = std::make_shared<lib::fsm::ChangeInputState>(signalBus_);
    inputOn->Setup(true);
    // Input is off during the two-second look and while the shade appears, and on again before the
    // popup, which is closed by its button.
    SequenceableStates states{inputOff,
                              std::make_shared<lib::fsm::DelayState>(LookDelay, false),
                              MakeShared<BackgroundShadeShowState>(c),
                              inputOn,
                              MakeShared<states::GrulkPowerState>(c),
                              MakeShared<BackgroundShadeHideState>(c)};
    signalBus_.Subscribe<FTUEStateLeaveSignal>(this, &GrulkPower1Module::OnFtueStateLeave);
    waitsForLeave_ = true;
    InjectAfter(*gameplay_, *spawn, states);
}

void GrulkPower1Module::OnFtueStateLeave() {
    signalBus_.Unsubscribe<FTUEStateLeaveSignal>(this, &GrulkPower1Module::OnFtueStateLeave);
    waitsForLeave_ = false;
    if (spawnState_ != nullptr) spawnState_->SetFinished(grulkPowerSpawnOriginalTransition_);
}

}  // namespace kq::qb::ftue
