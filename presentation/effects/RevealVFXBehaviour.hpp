#pragma once
// The reveal dissolve of a colour copier's new colour and of a hidden bubble's colour: the pop
// sound at once, then the dissolve offset tweened on the effect's mesh renderer (after the delay,
// when above 0), the property block applied from the first update. The two classes are the same
// effect under two names, pooled apart. Template fields are those of a dissolve ("duration",
// "easing", "startDissolve", "endDissolve", "dissolveScale", "overrideDissolveMask",
// "useColorRamp", "colorRamp", "useRandomRotation").
#include <functional>

#include "level/presentation/DissolveAnimConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "presentation/effects/VFXViewBehaviour.hpp"

namespace render {
class MeshRenderer;
}

namespace kq::qb::bubbleshooter {

class RevealVFXBehaviour : public VFXViewBehaviour {
public:
    using InjectMembers = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

    DissolveAnimConfiguration& Dissolve() { return dissolve_; }

    // count: cells of a dissolve-mask atlas, index: the cell (negative: left as they are).
    // onCompleteCallback may be empty.
    void Execute(int count, int index, float delay, std::function<void()> onCompleteCallback = {});

protected:
    void Awake() override;

private:
    DissolveAnimConfiguration dissolve_;
    render::MeshRenderer* meshRenderer_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
};

class ColorCopierRevealVFXBehaviour final : public RevealVFXBehaviour {};
class HiddenBubbleRevealVFXBehaviour final : public RevealVFXBehaviour {};

// The look of a still-hidden bubble: its template's own looping content is the whole effect.
class HiddenBubbleIdleVFXBehaviour final : public VFXViewBehaviour {};

// The template components of both reveals and the idle look.
void RegisterRevealComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
