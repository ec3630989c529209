#include "presentation/scene/EscortObjectPositionUI.hpp"

#include <string>

#include "level/signals/EscortObjectWaypointChangedSignal.hpp"

namespace kq::qb::bubbleshooter::view {

void EscortObjectPositionUI::Construct(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager) {
    gridManager_ = &gridManager;
    // The level bus ends with the scene; the token keeps a destroyed label from being called before.
    signalBus.Subscribe<lib::bubbleshooter::signals::EscortObjectWaypointChangedSignal>(
        this, [this, alive = Token()](const lib::bubbleshooter::signals::EscortObjectWaypointChangedSignal& s) {
            if (alive.Alive()) SetRows(s.NextCellWaypoint.y);
        });
}

void EscortObjectPositionUI::Start() {
    if (gridManager_ != nullptr) SetRows(gridManager_->CurrentLowestRow());
}

void EscortObjectPositionUI::SetRows(int value) {
    if (rowText != nullptr) rowText->SetText(std::to_string(value));
}

}  // namespace kq::qb::bubbleshooter::view
