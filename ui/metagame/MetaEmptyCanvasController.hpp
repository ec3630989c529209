/*
 * Waits as an otherwise idle root screen for one bus signal and answers it with the storyboard
 * transition to the main screen. The subscription made in Construct lasts as long as the screen
 * and is taken back in OnDestroy.
 */
#pragma once
// The metagame storyboard's empty root: it opens the main screen when the metagame machine is
// ready for it.
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

class MetaEmptyCanvasController final : public framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.MetaEmptyCanvasController";
    static constexpr const char* TRANSITION_META_EMPTY_METAGAME = "MetaEmpty->Metagame";
    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) {
        signalBus_ = &signalBus;
        signalBus.Subscribe<LoadMainMetagameScreenSignal>(this, &MetaEmptyCanvasController::LoadMainMetagameScreen);
    }
    void LoadMainMetagameScreen() { PerformTransitionWithIdentifier(TRANSITION_META_EMPTY_METAGAME); }

protected:
    void OnDestroy() override {
        // The bus pointer is still null when Construct never ran, and there is nothing to take
        // back; otherwise the bus must not keep a handler on a destroyed screen.
        if (signalBus_ != nullptr) {
            signalBus_->TryUnsubscribe<LoadMainMetagameScreenSignal>(this,
                                                                      &MetaEmptyCanvasController::LoadMainMetagameScreen);
        }
        framework::BaseCanvasController::OnDestroy();
    }

private:
    di::SignalBus* signalBus_ = nullptr;
};

}  // namespace qb::ui::metagame
