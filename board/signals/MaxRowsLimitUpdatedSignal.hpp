#pragma once
// Fired when the lowest row the board may hold changes (the escort mode sets it up).
namespace kq::lib::rack::signals {

struct MaxRowsLimitUpdatedSignal {
    int MaxRows = 0;
};

}  // namespace kq::lib::rack::signals
