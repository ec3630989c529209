#pragma once
// A screen above everything (spinner, connection overlay, toasters): the back button does nothing
// while it is on screen, from its will-appear to its will-disappear.
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::framework {

class UIDeviceButtonHandler;

class BaseOverlayCanvasController : public BaseCanvasController {
public:
    using InjectMembers = di::Deps<di::SignalBus&, UIDeviceButtonHandler&>;
    void Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& uiDeviceButtonHandler);

    void CanvasWillAppear() override;
    void CanvasWillDisappear() override;

protected:
    // An overlay taken away without disappearing (its scene ended) lifts its block too.
    void OnDestroy() override;

    di::SignalBus* signalBus_ = nullptr;
    UIDeviceButtonHandler* uiDeviceButtonHandler_ = nullptr;

private:
    bool blocking_ = false;
};

}  // namespace qb::ui::framework
