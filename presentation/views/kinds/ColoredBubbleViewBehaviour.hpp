#pragma once
// The view of the plain coloured bubble: rests in the rack, waits in a launcher slot, flies the
// shot, lands, changes colour, follows a rotator, pops, drops, turns into a character-power
// bubble and, at the end of a won level, is launched from the launcher for its bonus.
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"

namespace kq::qb::bubbleshooter::views::coloredbubble {

// The cell's place, the renderer on, the palette colours of the entity's colour, no overlay; then idle.
class InitState final : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};

class ColoredBubbleViewBehaviour final : public EntityViewBehaviour {
public:
    // Back to the pooled form, then every disposable component of the object and its
    // descendants disposed.
    void ResetView() override;

protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

}  // namespace kq::qb::bubbleshooter::views::coloredbubble
