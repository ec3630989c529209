#pragma once
// The view of the power-up loaded into the launcher: it can be closed (taking the power-up back)
// until the shot leaves.
#include <functional>

#include "board/PowerUpType.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/ui/Event.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace kq::qb::level_ui {

class PowerUpActiveView : public ::qb::ui::framework::BaseView {
public:
    ::ui::Event<lib::rack::PowerUpType> OnActivePowerupClosed;

    // The injection method, under its established name.
    void Consturct(di::SignalBus* signalBus);
    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) { Consturct(&signalBus); }
    // Keeps the type, becomes closable, then the view's show.
    void Show(lib::rack::PowerUpType type, std::function<void()> onComplete);
    // The close button: once, and only before the shot left.
    void CloseButtonClicked();
    bool CanBeClosed() const { return canBeClosed_; }
    lib::rack::PowerUpType Type() const { return powerUpType_; }

protected:
    void OnDestroy() override;

private:
    void OnBubbleLaunched() { canBeClosed_ = false; }

    di::SignalBus* signalBus_ = nullptr;
    lib::rack::PowerUpType powerUpType_ = lib::rack::PowerUpType::None;
    bool canBeClosed_ = false;
};

}  // namespace kq::qb::level_ui
