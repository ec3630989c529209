/*
 * Plays a pop sound and hands the dissolve of the effect's mesh to the shared dissolve
 * configuration, whose values come from the template's fields. The renderer is cached in Awake and
 * used by Execute, while the registration below connects field reading and injection for both
 * reveal types.
 */
#include "presentation/effects/RevealVFXBehaviour.hpp"

#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace kq::qb::bubbleshooter {

void RevealVFXBehaviour::Awake() { meshRenderer_ = GetGameObject().GetComponentInChildren<render::MeshRenderer>(true); }

void RevealVFXBehaviour::Execute(int count, int index, float delay, std::function<void()> onCompleteCallback) {
    // 1. The sound plays at once, whatever the delay.
    if (signalBus_ != nullptr) signalBus_->Fire(lib::audio::PlayAudioBubblePopSignal{});
    // A second lookup for the case where Awake found no renderer or has not run yet.
    if (meshRenderer_ == nullptr) meshRenderer_ = GetGameObject().GetComponentInChildren<render::MeshRenderer>(true);
    if (meshRenderer_ == nullptr) {
        engine::Log::Warning("RevealVFXBehaviour: the effect has no mesh renderer; nothing is dissolved");
        // The callback still runs, so a caller waiting for the end of the reveal is not left
        // hanging.
        if (onCompleteCallback) onCompleteCallback();
        return;
    }
    // 2. to 5.: the block's values, then the tween that applies them from its first update.
    dissolve_.Do(SharedPropBlock(), *meshRenderer_, count, index, delay, std::move(onCompleteCallback)).SetLink(Link());
}

namespace {
template <class T>
void RegisterReveal(engine::ComponentRegistry& registry, const char* name) {
    // The fields go straight into the dissolve configuration, so their names are the ones it
    // defines itself.
    registry.Register<T>(name, [](T& reveal, const nlohmann::json& fields) {
        lib::serialization::JsonRecord::FromJsonValueOverwrite(fields, reveal.Dissolve());
    });
    // Enables the injection that calls Construct; without the bus Execute still dissolves but
    // plays no sound.
    di::MemberInjectors::Register<T>();
}
}  // namespace

void RegisterRevealComponents(engine::ComponentRegistry& registry) {
    RegisterReveal<ColorCopierRevealVFXBehaviour>(registry, "KQ.QB.BubbleShooter.ColorCopierRevealVFXBehaviour");
    RegisterReveal<HiddenBubbleRevealVFXBehaviour>(registry, "KQ.QB.BubbleShooter.HiddenBubbleRevealVFXBehaviour");
    registry.Register<HiddenBubbleIdleVFXBehaviour>("KQ.QB.BubbleShooter.HiddenBubbleIdleVFXBehaviour");
}


}  // namespace kq::qb::bubbleshooter
