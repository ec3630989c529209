#pragma once
// The base of the five panel states: while current it turns side swipes into panel moves,
// follows the strip's focus by its transitions (one per panel index) and pushes the UI state
// when another screen covers the main screen.
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "platform/di/Container.hpp"
#include "foundation/fsm/Transition.hpp"
#include "level/input/InputManager.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

class BasePanelViewState : public kq::lib::fsm::AbstractState, public di::IDisposable {
public:
    BasePanelViewState(di::SignalBus& signalBus, kq::lib::input::InputManager& inputManager)
        : signalBus_(signalBus), inputManager_(inputManager) {}
    ~BasePanelViewState() override;
    BasePanelViewState(const BasePanelViewState&) = delete;
    BasePanelViewState& operator=(const BasePanelViewState&) = delete;

    void Enter() override;
    void Leave() override;
    void Dispose() override { Leave(); }

    const std::vector<kq::lib::fsm::Transition>& PanelTransitions() const { return panelTransitions_; }
    void PanelTransitions(std::vector<kq::lib::fsm::Transition> transitions) {
        panelTransitions_ = std::move(transitions);
    }

protected:
    di::SignalBus& signalBus_;

private:
    void OnScreenSwipe(::engine::Vector2 totalDelta, kq::lib::input::SwipeDirection direction);
    void OnScreenSwipeEnd(::engine::Vector2 totalDelta, kq::lib::input::SwipeSpeed speed);
    void OnPanelFocusChanged(const PanelFocusChangedSignal& signal);
    void OnMetagameUiState(const MetagameUiStateSignal& signal);
    static float ScreenFraction(::engine::Vector2 totalDelta);

    kq::lib::input::InputManager& inputManager_;
    std::vector<kq::lib::fsm::Transition> panelTransitions_;
    bool sideSwipeStarted_ = false;
};

}  // namespace qb::ui::metagame
