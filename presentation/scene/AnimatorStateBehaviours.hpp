#pragma once
// Behaviours the character's animator carries on its states and state machines.
//   "KQ.QB.BubbleShooter.AnimatorStatePlayGrulkAnimSoundSignalSender"
//        fields: grulkAnimationParameters (number, default EnterBubbleShooter 18), animationVariation
//        On entering its state it announces the selected character, the animation and the
//        variation on the project bus (GrulkPresentedOnscreenSignal), for its sound.
//   "KQ.QB.BubbleShooter.IdleRandomiser"   fields: ammountOfStates
//        On entering its state machine it sets the int parameter "RandomStateIndex" to a uniform
//        random value from 0 to ammountOfStates − 2 (the last variation is never picked); with
//        fewer than two states it writes 0. In a level it draws from the level's presentation
//        generator (PresentationRandom), never from the board rules' shared one: a draw there
//        would change the board's next colours.
#include <cstdint>

#include "level/grulk/GrulkAnimationParameters.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "platform/animation/AnimatorStateInfo.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib {
class IRandom;
}

namespace kq::qb::bubbleshooter {

class PresentationRandom;

class AnimatorStatePlayGrulkAnimSoundSignalSender final : public anim::IStateMachineBehaviour {
public:
    using Inject = di::Deps<di::SignalBus&, IGrulkSelectionService&>;
    void Construct(di::SignalBus& signalBus, IGrulkSelectionService& grulkSelectionService);

    GrulkAnimationParameters grulkAnimationParameters = GrulkAnimationParameters::EnterBubbleShooter;
    std::int32_t animationVariation = 0;

    void OnStateEnter(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}

private:
    di::SignalBus* signalBus_ = nullptr;
    IGrulkSelectionService* grulkSelectionService_ = nullptr;
};

class IdleRandomiser final : public anim::IStateMachineBehaviour {
public:
    IdleRandomiser();
    using Inject = di::Deps<PresentationRandom*>;
    void Construct(PresentationRandom* presentationRandom);

    std::int32_t ammountOfStates = 0;
    // The draws' source: the level's presentation generator, or one a test gives; the shared
    // generator only outside a level.
    lib::IRandom* random = nullptr;

    void OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}
    void OnStateMachineEnter(anim::Animator& animator, std::int32_t stateMachinePathHash) override;

private:
    std::int32_t randomStateIndex_;
};

// Registers both classes with the animation layer's behaviour table.
void RegisterAnimatorStateBehaviours();

}  // namespace kq::qb::bubbleshooter
