#pragma once
namespace kq::lib::backend {

// Fired by the inventory after it applied a change.
class InventoryUpdatedSignal {};

}  // namespace kq::lib::backend
