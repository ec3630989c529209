#pragma once
// Drives the coin counter: coin decreases count down on the label, increases arrive by coin
// flights. A flight of A coins uses min(A, maxDooberObjects) particles worth A / particles each
// (integers); the label ends at the real balance, which absorbs the division's remainder. A
// flight of no coins shows nothing and reports at once, as every emitter that shows nothing does.
#include <functional>
#include <memory>

#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/doobering/AbstractDooberingEmitter.hpp"
#include "ui/doobering/CurrencyDisplayView.hpp"

namespace qb::ui::doobering {

class CurrencyDisplayViewController : public AbstractDooberingEmitter {
public:
    static constexpr const char* EmitSound = "ui_doober_coins_emit";
    static constexpr const char* ReceiveSound = "ui_doober_coins_receive";
    int maxDooberObjects = 50;

    void Construct(kq::lib::backend::ICurrencyInventory& currencyInventory, di::SignalBus& signalBus);
    // Shows the coin balance.
    void UpdateView();
    void StartDoobering(std::shared_ptr<IDooberPayload> payload, std::function<void()> onDooberComplete) override;
    CurrencyDisplayView* View() const { return view_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBalanceChanged(const kq::lib::backend::UpdatedCurrencyBalanceSignal& signal);
    int Balance() const;

    CurrencyDisplayView* view_ = nullptr;
    kq::lib::backend::ICurrencyInventory* currencyInventory_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    int displayed_ = 0;
};

}  // namespace qb::ui::doobering
