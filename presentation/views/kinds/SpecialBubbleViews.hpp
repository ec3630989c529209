#pragma once
// The views of four special bubbles: the event collectible (a coloured bubble with its
// collectible's picture, flying to the top bar when it leaves the board), the colour copier (its
// own material until it takes a colour), the durable bubble (clips and leaves by its health) and
// the hidden bubble (fog until revealed). The copier and the hidden bubble write their new colours
// at the end of the frame, on the view's own routines, so a view given back to its pool in that
// frame gets no write.
#include "platform/di/SignalBus.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"
#include "presentation/views/kinds/HazardViews.hpp"

namespace kq::qb::bubbleshooter::views {

namespace collectiblebubble {

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
class ColorChangedState final : public EntityViewState, public ITransitionFromAnyState, public ITransitionToAnyState {
public:
    void Enter() override;
};
// On a drop and on a kill: collider off, "fx_cupcake_pop", the score, the flight to the top bar,
// then the release.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class CollectibleBubbleViewBehaviour final : public EntityViewBehaviour {
public:
    // The coloured bubble's palette colours of its colour and its collectible as overlay, shown
    // fully when there is one and not at all otherwise.
    void UpdateColor();

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace collectiblebubble

namespace colorcopier {

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
// The reveal, the plain material and the colour at the end of the frame, and back to idle at once.
class ChangeColorState final : public EntityViewState {
public:
    using Inject = di::Deps<IEntityViewEffects&>;
    explicit ChangeColorState(IEntityViewEffects& vfxService) : vfxService_(vfxService) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
};

class ColorCopierViewBehaviour final : public EntityViewBehaviour {
public:
    // The copier's own material back, then the blank pooled form.
    void ResetView() override;

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace colorcopier

namespace durablebubble {

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
// The hit: "fx_durable_lose_leaf", a leaf while health is left, the impact clip by the health
// before the hit; when it ends, idle with the health now, or the drop.
class DamageState final : public EntityViewState, public ITransitionToAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&>;
    DamageState(IEntityViewEffects& vfxService, di::SignalBus& signalBus) : vfxService_(vfxService), signalBus_(signalBus) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
};
// Collider off, the drop clip by health, the fall (its pop included), then the release.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class DurableBubbleViewBehaviour final : public EntityViewBehaviour {
public:
    // The health the view shows.
    int Health = 0;
    // Health = the entity's current health, 0 without an entity or a health component.
    void UpdateHealth();

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace durablebubble

namespace hiddenbubble {

// The looping fog look while the entity is still fogged; given back when the state is left.
class IdleState final : public EntityViewState {
public:
    using Inject = di::Deps<IEntityViewEffects&>;
    explicit IdleState(IEntityViewEffects& vfxService) : vfxService_(vfxService) {}
    void Enter() override;
    void Leave() override;
    // Gives the fog look back (the view's reset, which leaves no state).
    void Release();

private:
    IEntityViewEffects& vfxService_;
    int idleVFX_ = 0;
};
class InitState final : public general::InitThenIdle<IdleState> {
public:
    using InitThenIdle::InitThenIdle;
};
// Once the fog is gone: the reveal, the plain material at once, the covered colours at the end
// of the frame and their blend to the real colour; then idle again.
class UpdateState final : public EntityViewState {
public:
    using Inject = di::Deps<IEntityViewEffects&>;
    explicit UpdateState(IEntityViewEffects& vfxService) : vfxService_(vfxService) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
};

class HiddenBubbleViewBehaviour final : public EntityViewBehaviour {
public:
    // The fog look and the hidden material back, then the blank pooled form.
    void ResetView() override;

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;

private:
    IdleState* idle_ = nullptr;
};

}  // namespace hiddenbubble

}  // namespace kq::qb::bubbleshooter::views
