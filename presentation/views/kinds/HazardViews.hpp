#pragma once
// The views of the three hazards: the hopper thief (clips chosen by its counter), the spawner
// (clips chosen by its counter's phase, spawning when the phase comes round to 0) and the rotator
// (idle, rotate and impact clips, "_Flip" by its turning direction). Each shows what the board
// decided; none reads the board's rules.
#include "platform/di/SignalBus.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"

namespace kq::qb::bubbleshooter::views {

// A drop state shared by the thief and the spawner's siblings: collider off, then the kind's own
// steps. The states below name their steps in their sources.
class KindDropStateBase : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&>;
    KindDropStateBase(IEntityViewEffects& vfxService, di::SignalBus& signalBus) : vfxService_(vfxService), signalBus_(signalBus) {}

protected:
    // The view's completion guarded by its binding: pop where the view is (when asked), then the release.
    std::function<void()> PopAndDestroy(bool pop);
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
};

namespace hopperthief {

class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class InitState final : public general::InitThenIdle<IdleState> {
public:
    using InitThenIdle::InitThenIdle;
};
class ImpactState final : public EntityViewState, public ITransitionFromAnyState {
public:
    void Enter() override;
};
class ChangeCounterState final : public EntityViewState, public ITransitionFromAnyState {
public:
    void Enter() override;
};
// Collider off, the drop clip, the fall, then a pop and the release.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class HopperThiefViewBehaviour final : public EntityViewBehaviour {
public:
    // The clip index: 0 until the first update; then the entity's counter + 1, or 0 without a counter.
    int Counter() const { return counter_; }
    void UpdateCounter();

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;

private:
    int counter_ = 0;
};

}  // namespace hopperthief

namespace spawner {

// The counter's phase: Current modulo Limit (Current itself for a Limit of 0); -1 without a counter.
int Phase(const lib::rack::HexCellEntityPtr& entity);

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class SpawnBubblesState final : public EntityViewState {
public:
    void Enter() override;
};
class ImpactState final : public EntityViewState, public ITransitionToAnyState {
public:
    void Enter() override;
};
// Collider off, the score, the drop clip in place (a spawner does not fall), then a pop and the release.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};
class CountState final : public EntityViewState {
public:
    void Enter() override;
};

class SpawnerBehaviour final : public EntityViewBehaviour {
public:
    // Mirrors the view horizontally (its local scale's x changes sign) when true; nothing when false.
    void SetOrientation(bool leftOrientation);

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace spawner

namespace rotatorhazard {

// "_Flip": -1 for a clockwise rotator, 1 otherwise.
int FlipProperty();

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class UpdateState final : public EntityViewState {
public:
    void Enter() override;
};
class ImpactState final : public EntityViewState {
public:
    void Enter() override;
};
// Collider off, the fall, then the release: no drop clip, no pop.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class RotatorHazardViewBehaviour final : public EntityViewBehaviour {
protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace rotatorhazard

}  // namespace kq::qb::bubbleshooter::views
