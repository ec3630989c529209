#pragma once
// The escort level's row label: the row the escort object is in, as a number. It starts at the
// grid's lowest row and follows the object as it reaches each waypoint (the row of the cell it
// flies to next).
#include "board/grid/IGridManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/ui/ILabel.hpp"

namespace kq::qb::bubbleshooter::view {

class EscortObjectPositionUI final : public engine::Component {
public:
    using InjectMembers = di::Deps<di::SignalBus&, lib::rack::IGridManager&>;
    void Construct(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager);

    ui::ILabel* rowText = nullptr;

    void SetRows(int value);

protected:
    void Start() override;

private:
    lib::rack::IGridManager* gridManager_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter::view
