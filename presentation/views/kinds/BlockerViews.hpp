#pragma once
// The views of the four blocker kinds: the static blocker and the active blocker (critters that
// buzz and fly off when dropped), the hazardous blocker (falls), and the state switcher (a gate
// shown static while open and hazardous while closed, its change clip after a random delay).
#include "level/presentation/PresentationRandom.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"
#include "presentation/views/kinds/HazardViews.hpp"

namespace kq::qb::bubbleshooter::views {

// Collider off, "fx_insect_buzzing", the critter's shake and flight, then a pop and the release.
class CritterDropState : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

namespace staticblocker {

class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class InitState final : public general::InitThenIdle<IdleState> {
public:
    using InitThenIdle::InitThenIdle;
};
class ImpactState final : public EntityViewState {
public:
    void Enter() override;
};
class DropState final : public CritterDropState {
public:
    using CritterDropState::CritterDropState;
};

class StaticBlockerBehaviour final : public EntityViewBehaviour {
protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace staticblocker

namespace stateswitcher {

class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class InitState final : public general::InitThenIdle<IdleState> {
public:
    using InitThenIdle::InitThenIdle;
};
// After a random 0 … changeStateDelayMax seconds (game time) the change clip of the gate's state
// now; it plays even when the view has left this state, but not once the view was reset.
class GateStatusChangeState final : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<PresentationRandom&>;
    explicit GateStatusChangeState(PresentationRandom& random) : random_(random) {}
    void Enter() override;

private:
    PresentationRandom& random_;
};
// The impact clip of the state the gate had before this pass's toggle.
class ImpactState final : public EntityViewState, public ITransitionFromAnyState {
public:
    void Enter() override;
};
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class StateSwitcherViewBehaviour final : public EntityViewBehaviour {
public:
    // The gate is open (static); also true without an entity or a gate.
    bool IsStaticState() const;

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace stateswitcher

namespace activeblocker {

// The tint the blocker should show: the palette's main colour of its colour scaled (all four
// channels) while its gate is open and it has a colour; otherwise the disabled colour.
engine::Color TargetTint(const EntityViewBehaviour& view);

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};
class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
// Turns the view the shortest way to its gate's orientation (when it differs) and pops at once.
class GateStatusChangeState final : public EntityViewState {
public:
    void Enter() override;
};
// Blends the tint to the target; CurrentColor is the target at once.
class ColorChangedState final : public EntityViewState {
public:
    void Enter() override;
};
class ImpactState final : public EntityViewState, public ITransitionToAnyState {
public:
    void Enter() override;
};
class DropState final : public CritterDropState {
public:
    using CritterDropState::CritterDropState;
};

class ActiveBlockerBehaviour final : public EntityViewBehaviour {
public:
    engine::Color CurrentColor{};
    bool Init(const lib::rack::HexCellEntityPtr& entity) override;
    // The coloured bubble's palette, fetched at every Init.
    const BubbleColorConfigurationCollection* Palette() const { return paletteHandle_.get(); }

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;

private:
    std::shared_ptr<const BubbleColorConfigurationCollection> paletteHandle_;
};

}  // namespace activeblocker

namespace hazardousblocker {

class IdleState final : public EntityViewState {
public:
    void Enter() override;
};
class InitState final : public general::InitThenIdle<IdleState> {
public:
    using InitThenIdle::InitThenIdle;
};
class ImpactState final : public EntityViewState {
public:
    void Enter() override;
};
// Collider off, the drop clip, the fall (its pop included), then the release.
class DropState final : public KindDropStateBase {
public:
    using KindDropStateBase::KindDropStateBase;
    void Enter() override;
};

class HazardousBlockerBehaviour final : public EntityViewBehaviour {
protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace hazardousblocker

}  // namespace kq::qb::bubbleshooter::views
