#pragma once
// The lesson modules of the main sequence's levels. A dialog-and-popup module adds its lesson
// state, over the background shade, right after the level intro unless both its steps are off; a
// popup-only module unless its popup step is off. The first character power lesson waits for the
// level's first power spawn instead.
#include <memory>

#include "level_ui/tutorial/BaseFTUEModule.hpp"
#include "level_ui/tutorial/LessonStates.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct GrulkPowerSpawnSignal;
}

namespace kq::qb::ftue {

template <class State>
class LessonModuleOf : public BaseFTUEModule {
public:
    using Inject = di::Deps<lib::configuration::ConfigsProvider*>;
    explicit LessonModuleOf(lib::configuration::ConfigsProvider* configsProvider) : BaseFTUEModule(configsProvider) {}

    bool IsApplicable() override { return true; }
    // Whether any of the lesson's steps is on.
    bool IsLessonEnabled() const {
        const states::Lesson& lesson = State::kLesson;
        return Configuration().IsTutorialStepEnabled(lesson.popupStep) ||
               (lesson.dialogStep && Configuration().IsTutorialStepEnabled(*lesson.dialogStep));
    }
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override {
        if (!IsLessonEnabled()) return stateMachine;
        return AddPostIntroFtueStates(stateMachine, diContainer, {MakeShared<State>(diContainer)});
    }
};

#define QB_FTUE_LESSON_MODULE(Name, State)                     \
    class Name final : public LessonModuleOf<states::State> {  \
    public:                                                   \
        using LessonModuleOf::LessonModuleOf;                 \
    }

QB_FTUE_LESSON_MODULE(AimingModule, AimingState);
QB_FTUE_LESSON_MODULE(BouncingModule, BouncingState);
QB_FTUE_LESSON_MODULE(SwappingModule, SwappingPopupState);
QB_FTUE_LESSON_MODULE(RescueGamemodeModule, RescueGamemodeState);
QB_FTUE_LESSON_MODULE(ChargebarModule, ChargebarState);
QB_FTUE_LESSON_MODULE(EscortGamemodeModule, EscortGamemodeState);
QB_FTUE_LESSON_MODULE(StaticBlockerModule, StaticBlockerState);
QB_FTUE_LESSON_MODULE(Grulkpower2Module, Grulkpower2State);
QB_FTUE_LESSON_MODULE(TimeAttackGamemodeModule, TimeAttackGamemodeState);

#undef QB_FTUE_LESSON_MODULE

// The first character power lesson: armed at boot (before the interaction state's own handler of
// the same signal), it puts a two-second look at the new power bubbles, the shade and the popup
// after the first power spawn's pause, and puts the spawn state's way back once the popup is gone.
// Without a spawn state when the power comes it does nothing and stops listening.
class GrulkPower1Module final : public BaseFTUEModule {
public:
    static constexpr float LookDelay = 2.0f;

    using Inject = di::Deps<lib::configuration::ConfigsProvider*, di::SignalBus&>;
    GrulkPower1Module(lib::configuration::ConfigsProvider* configsProvider, di::SignalBus& signalBus);
    ~GrulkPower1Module() override;

    bool IsApplicable() override { return true; }
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

    bool WaitsForPowerSpawn() const { return waitsForSpawn_; }

private:
    void OnGrulkPowerSpawn();
    void OnFtueStateLeave();

    di::SignalBus& signalBus_;
    lib::fsm::FiniteStateMachine* gameplay_ = nullptr;
    di::Container* diContainer_ = nullptr;
    lib::fsm::ISequenceableState* spawnState_ = nullptr;
    lib::fsm::Transition grulkPowerSpawnOriginalTransition_;
    bool waitsForSpawn_ = false;
    bool waitsForLeave_ = false;
};

}  // namespace kq::qb::ftue
