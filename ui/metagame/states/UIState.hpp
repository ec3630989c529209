#pragma once
// The machine's state while another screen covers the main screen: it pops back to the panel
// state below once the main screen has appeared again.
#include "foundation/fsm/AbstractState.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

class UIState final : public kq::lib::fsm::AbstractState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit UIState(di::SignalBus& signalBus) : signalBus_(signalBus) {}
    ~UIState() override { Leave(); }
    UIState(const UIState&) = delete;
    UIState& operator=(const UIState&) = delete;

    void Enter() override { signalBus_.Subscribe<MetagameUiStateSignal>(this, &UIState::OnMetagameUiState); }
    void Leave() override { signalBus_.TryUnsubscribe<MetagameUiStateSignal>(this, &UIState::OnMetagameUiState); }
    void Dispose() override { Leave(); }

private:
    void OnMetagameUiState(const MetagameUiStateSignal& signal);

    di::SignalBus& signalBus_;
};

}  // namespace qb::ui::metagame
