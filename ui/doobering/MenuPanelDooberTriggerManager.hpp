#pragma once
// Lets only the focused main-screen panel receive reward flights: the panel's triggers (on its own
// object and its active children) are switched inactive when it is created and active exactly while
// the panel is in focus.
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/doobering/DooberTrigger.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"

namespace qb::ui::doobering {

class MenuPanelDooberTriggerManager : public engine::Component {
public:
    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus);

    std::vector<DooberTrigger*> childTriggers;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPanelFocusChanged(const metagame::PanelFocusChangedSignal& signal);

    metagame::PanelMenuCanvasController* panelMenuCanvasController_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
};

}  // namespace qb::ui::doobering
