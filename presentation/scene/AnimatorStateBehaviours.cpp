#include "presentation/scene/AnimatorStateBehaviours.hpp"

#include <nlohmann/json.hpp>

#include "foundation/utils/RandomExtensions.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/animation/StateMachineBehaviours.hpp"

namespace kq::qb::bubbleshooter {

void AnimatorStatePlayGrulkAnimSoundSignalSender::Construct(di::SignalBus& signalBus,
                                                            IGrulkSelectionService& grulkSelectionService) {
    signalBus_ = &signalBus;
    grulkSelectionService_ = &grulkSelectionService;
}

void AnimatorStatePlayGrulkAnimSoundSignalSender::OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) {
    if (signalBus_ == nullptr || grulkSelectionService_ == nullptr) return;
    signalBus_->Fire(GrulkPresentedOnscreenSignal{grulkSelectionService_->SelectedGrulk(), grulkAnimationParameters,
                                                  animationVariation});
}

IdleRandomiser::IdleRandomiser() : randomStateIndex_(anim::StringToHash("RandomStateIndex")) {}

void IdleRandomiser::Construct(PresentationRandom* presentationRandom) {
    if (random == nullptr && presentationRandom != nullptr) random = presentationRandom;
}

void IdleRandomiser::OnStateMachineEnter(anim::Animator& animator, std::int32_t) {
    int index = 0;
    if (ammountOfStates > 1) {
        auto& source = random != nullptr ? *random : lib::RandomExtensions::Shared();
        index = source.Next(0, ammountOfStates - 1);
    }
    animator.SetInteger(randomStateIndex_, index);
}

void RegisterAnimatorStateBehaviours() {
    anim::StateMachineBehaviours::Register<AnimatorStatePlayGrulkAnimSoundSignalSender>(
        "KQ.QB.BubbleShooter.AnimatorStatePlayGrulkAnimSoundSignalSender",
        [](AnimatorStatePlayGrulkAnimSoundSignalSender& b, const nlohmann::json& fields) {
            b.grulkAnimationParameters = static_cast<GrulkAnimationParameters>(
                fields.value("grulkAnimationParameters", static_cast<int>(b.grulkAnimationParameters)));
            b.animationVariation = fields.value("animationVariation", b.animationVariation);
        });
    // Its one service is optional, so an animator outside any context (a preview, a content
    // check) gets one too, drawing from the shared generator.
    anim::StateMachineBehaviours::Register(
        "KQ.QB.BubbleShooter.IdleRandomiser",
        [](di::Container* container, const nlohmann::json& fields) -> std::shared_ptr<anim::IStateMachineBehaviour> {
            std::shared_ptr<IdleRandomiser> made =
                container != nullptr ? std::shared_ptr<IdleRandomiser>(container->Instantiate<IdleRandomiser>())
                                     : std::make_shared<IdleRandomiser>();
            made->ammountOfStates = fields.value("ammountOfStates", made->ammountOfStates);
            return made;
        });
}

}  // namespace kq::qb::bubbleshooter
