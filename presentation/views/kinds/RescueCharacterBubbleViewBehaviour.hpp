#pragma once
// The view of the bubble that holds a critter: the palette colours of its colour with the critter
// of that colour as overlay; it follows moves and recolouring, and on a drop or a pop the critter
// is rescued with its flight to the platform.
#include "foundation/configuration/ConfigsProvider.hpp"
#include "platform/di/SignalBus.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/IEntityViewEffects.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"

namespace kq::qb::bubbleshooter::views::rescuecharacter {

class RescueCharacterBubbleViewBehaviour;

class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};

// Recolours and pops straight back.
class ColorChangedState final : public EntityViewState, public ITransitionFromAnyState, public ITransitionToAnyState {
public:
    void Enter() override;
};

// Collider off, "fx_bug_rescued", the entity's score, the rescue flight, then the release.
class DropState final : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&>;
    DropState(IEntityViewEffects& vfxService, di::SignalBus& signalBus) : vfxService_(vfxService), signalBus_(signalBus) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
};

class RescueCharacterBubbleViewBehaviour final : public EntityViewBehaviour {
public:
    // The palette colours of the entity's colour (the coloured bubble's palette) and its critter
    // as overlay, shown fully when there is one and not at all otherwise.
    void UpdateColor();

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace kq::qb::bubbleshooter::views::rescuecharacter
