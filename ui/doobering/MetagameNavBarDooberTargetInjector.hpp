#pragma once
// Hands the target icon of one navigation-bar button to scene wiring, so that an emitter outside
// the bar can fly to that button.
#include <functional>

#include "ui/doobering/DooberTarget.hpp"

namespace qb::ui::metagame {
class MetagameCanvasController;
}

namespace qb::ui::doobering {

class MetagameNavBarDooberTargetInjector : public engine::Component {
public:
    // The button (a panel index, 0 to 4), clamped to the items the bar has.
    int SelectedButtonNumber = 0;
    std::function<void(DooberTarget&)> onDooberTargetAvailable;

protected:
    void Start() override;

private:
    metagame::MetagameCanvasController* metagameCanvasController_ = nullptr;
};

}  // namespace qb::ui::doobering
