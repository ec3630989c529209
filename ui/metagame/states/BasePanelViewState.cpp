/*
 * Connects swipes and signals to the panel strip and the state machine. Swipes go out as
 * UpdatePanelsPositionSignal, and a focus change comes in as PanelFocusChangedSignal, whose index
 * picks the transition. Enter adds the four handlers and Leave removes them; Leave also runs from
 * Dispose and the destructor, so it can be called more than once or without an Enter.
 */
#include "ui/metagame/states/BasePanelViewState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/engine/Device.hpp"
#include "ui/metagame/states/UIState.hpp"

namespace qb::ui::metagame {

using kq::lib::input::SwipeDirection;
using kq::lib::input::SwipeSpeed;

BasePanelViewState::~BasePanelViewState() { Leave(); }

void BasePanelViewState::Enter() {
    // A swipe cut off during an earlier visit must not let a later end event through.
    sideSwipeStarted_ = false;
    inputManager_.OnScreenSwipe.Add(this, [this](::engine::Vector2, ::engine::Vector2 total,
                                                 SwipeDirection direction, SwipeSpeed) { OnScreenSwipe(total, direction); });
    inputManager_.OnScreenSwipeEnd.Add(
        this, [this](::engine::Vector2 total, SwipeSpeed speed) { OnScreenSwipeEnd(total, speed); });
    signalBus_.Subscribe<PanelFocusChangedSignal>(this, &BasePanelViewState::OnPanelFocusChanged);
    signalBus_.Subscribe<MetagameUiStateSignal>(this, &BasePanelViewState::OnMetagameUiState);
}

void BasePanelViewState::Leave() {
    inputManager_.OnScreenSwipe.Remove(this);
    inputManager_.OnScreenSwipeEnd.Remove(this);
    signalBus_.TryUnsubscribe<PanelFocusChangedSignal>(this, &BasePanelViewState::OnPanelFocusChanged);
    signalBus_.TryUnsubscribe<MetagameUiStateSignal>(this, &BasePanelViewState::OnMetagameUiState);
}

// Gives the horizontal move as a signed share of the screen width: 270 pixels on a width of 1080
// give 0.25, and -540 give -0.5. A width of 0 gives 0 instead of a division by zero.
float BasePanelViewState::ScreenFraction(::engine::Vector2 totalDelta) {
    const int width = ::engine::Device::Facts().ScreenWidth;
    return width > 0 ? totalDelta.x / static_cast<float>(width) : 0.0f;
}

void BasePanelViewState::OnScreenSwipe(::engine::Vector2 totalDelta, SwipeDirection direction) {
    if (direction != SwipeDirection::Left && direction != SwipeDirection::Right) return;
    sideSwipeStarted_ = true;
    signalBus_.Fire(UpdatePanelsPositionSignal(ScreenFraction(totalDelta), false, SwipeSpeed::None));
}

void BasePanelViewState::OnScreenSwipeEnd(::engine::Vector2 totalDelta, SwipeSpeed speed) {
    // The end event carries no direction, so the flag tells whether the gesture ever went
    // sideways; a purely vertical one sends nothing to the panels.
    if (!sideSwipeStarted_) return;
    sideSwipeStarted_ = false;
    signalBus_.Fire(UpdatePanelsPositionSignal(ScreenFraction(totalDelta), true, speed));
}

void BasePanelViewState::OnPanelFocusChanged(const PanelFocusChangedSignal& signal) {
    const int index = signal.Index();
    // With five transitions the indices 0 to 4 pass, while -1 and 5 are ignored. An empty list
    // ignores every index.
    if (index < 0 || index >= static_cast<int>(panelTransitions_.size())) return;
    finiteStateMachine_->DoTransition(panelTransitions_[static_cast<size_t>(index)]);
}

void BasePanelViewState::OnMetagameUiState(const MetagameUiStateSignal& signal) {
    if (!signal.OpenedUi()) return;
    finiteStateMachine_->DoTransition<UIState>(kq::lib::fsm::Mode::Push);
}

}  // namespace qb::ui::metagame
