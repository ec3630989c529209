/*
 * Provides two animator behaviours and registers them under class names. The registered factory
 * creates the object, then lets the JSON fields overwrite its public members. On entry, one
 * behaviour fires a signal on the bus and the other writes a random integer into an animator
 * parameter.
 */
#include "presentation/scene/AnimatorStateBehaviours.hpp"

#include <functional>
#include <memory>
#include <string>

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
    // Both pointers stay null when the object was made without a container, because nothing called
    // Construct.
    if (signalBus_ == nullptr || grulkSelectionService_ == nullptr) return;
    signalBus_->Fire(GrulkPresentedOnscreenSignal{grulkSelectionService_->SelectedGrulk(), grulkAnimationParameters,
                                                  animationVariation});
}

// The parameter name is hashed once here, so that entering the state machine does not hash it
// again.
IdleRandomiser::IdleRandomiser() : randomStateIndex_(anim::StringToHash("RandomStateIndex")) {}

void IdleRandomiser::Construct(PresentationRandom* presentationRandom) {
    // A source that was set beforehand wins over the injected one, and a null injection leaves the
    // field null, which selects the shared generator on entry.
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

namespace {

// Made through the context's container when there is one; an animator outside any context (a
// preview, a content check) gets one too, without its services: the sender then stays silent and
// the randomiser draws from the shared generator.
template <class T>
void RegisterWithOptionalServices(std::string className, std::function<void(T&, const nlohmann::json&)> bind) {
    anim::StateMachineBehaviours::Register(
        std::move(className),
        [bind = std::move(bind)](di::Container* container,
                                 const nlohmann::json& fields) -> std::shared_ptr<anim::IStateMachineBehaviour> {
            // The explicit shared_ptr gives both branches of the conditional the same type and
            // takes ownership of what the container returns.
            std::shared_ptr<T> made = container != nullptr ? std::shared_ptr<T>(container->Instantiate<T>()) : std::make_shared<T>();
            // Binding comes after creation, so configured values replace the defaults and the
            // animator never gets a half-configured object.
            bind(*made, fields);
            return made;
        });
}

}  // namespace

void RegisterAnimatorStateBehaviours() {
    RegisterWithOptionalServices<AnimatorStatePlayGrulkAnimSoundSignalSender>(
        "KQ.QB.BubbleShooter.AnimatorStatePlayGrulkAnimSoundSignalSender",
        [](AnimatorStatePlayGrulkAnimSoundSignalSender& b, const nlohmann::json& fields) {
            // The enum is stored as a plain number, hence the casts both ways. Passing the current
            // member as the fallback keeps the default when the key is absent.
            b.grulkAnimationParameters = static_cast<GrulkAnimationParameters>(
                fields.value("grulkAnimationParameters", static_cast<int>(b.grulkAnimationParameters)));
            b.animationVariation = fields.value("animationVariation", b.animationVariation);
        });
    RegisterWithOptionalServices<IdleRandomiser>(
        "KQ.QB.BubbleShooter.IdleRandomiser", [](IdleRandomiser& b, const nlohmann::json& fields) {
            b.ammountOfStates = fields.value("ammountOfStates", b.ammountOfStates);
        });
}

}  // namespace kq::qb::bubbleshooter
