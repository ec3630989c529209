#pragma once
// Stands in for the character model shown in a screen until the model renderer is built: the
// object's own drawn placeholder body, which walks in from the side on "EnterFTUE" (and on a spawn
// with any entry trigger) and out again on "ExitFTUE".
#include "apps/standins/StandIn.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace kq::standins {

class Grulk3DRenderer final : public engine::Component,
                              public ::qb::ui::sequences::IGrulk3DRenderer,
                              public StandIn<Grulk3DRenderer> {
public:
    static constexpr const char* FullName = "KQ.QB.UI.Grulk3DRenderer";
    // How far beside its place the body waits (canvas units) and how long a walk takes.
    float hiddenOffsetX = -700.0f;
    float walkTime = 0.4f;

    Grulk3DRenderer()
        : StandIn("the character model in a screen (a drawn placeholder body that walks in and out)") {}

    void Spawn(qb::bubbleshooter::GrulkCharacter character, qb::bubbleshooter::GrulkAnimationParameters stateTrigger) override;
    engine::Transform& RendererTransform() override { return GetTransform(); }
    void SetAnimationTrigger(qb::bubbleshooter::GrulkAnimationParameters parameter) override;

    // Whether the body stands at its place (or walks there).
    bool WalkedIn() const { return walkedIn_; }

protected:
    void Awake() override;

private:
    void WalkTo(bool in);

    engine::Vector2 place_;
    bool walkedIn_ = false;
    tween::Tween walk_;
};

void RegisterGrulk3DRendererStandIn(engine::ComponentRegistry& registry);

}  // namespace kq::standins
