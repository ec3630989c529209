#pragma once
// The machine's second state: asks for the main screen, waits until its five panels have loaded,
// has the world built and moves on; the loading screen that covered the scene change starts to
// hide only when this state is left.
#include "foundation/fsm/AbstractState.hpp"
#include "platform/di/Container.hpp"
#include "foundation/fsm/Transition.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/IEnvironmentManager.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

class PrepareVillageState final : public kq::lib::fsm::AbstractState {
public:
    using Inject = di::Deps<di::SignalBus&, IEnvironmentManager&, kq::lib::scenes::ILoadingScreen&>;
    PrepareVillageState(di::SignalBus& signalBus, IEnvironmentManager& environmentManager,
                        kq::lib::scenes::ILoadingScreen& loadingScreen)
        : signalBus_(signalBus), environmentManager_(environmentManager), loadingScreen_(loadingScreen) {}
    ~PrepareVillageState() override {
        signalBus_.TryUnsubscribe<MetagamePanelsLoadedSignal>(this, &PrepareVillageState::OnPanelsLoaded);
    }
    PrepareVillageState(const PrepareVillageState&) = delete;
    PrepareVillageState& operator=(const PrepareVillageState&) = delete;

    // Set by the machine (to the Chapter or Challenges state) and rewritten by the modules that
    // insert states after this one.
    kq::lib::fsm::Transition Finished;

    void Enter() override {
        signalBus_.Fire(LoadMainMetagameScreenSignal{});
        signalBus_.Subscribe<MetagamePanelsLoadedSignal>(this, &PrepareVillageState::OnPanelsLoaded);
    }
    void Leave() override { loadingScreen_.HideLoadingScreen(); }
    std::vector<kq::lib::fsm::Transition> TransitionProperties() const override { return {Finished}; }

private:
    void OnPanelsLoaded();

    di::SignalBus& signalBus_;
    IEnvironmentManager& environmentManager_;
    kq::lib::scenes::ILoadingScreen& loadingScreen_;
};

}  // namespace qb::ui::metagame
