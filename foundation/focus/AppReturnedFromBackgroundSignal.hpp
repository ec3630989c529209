#pragma once
#include "foundation/text/TimeSpan.hpp"

namespace kq::lib {

// The app came back to the foreground after TimeInBackground.
struct AppReturnedFromBackgroundSignal {
    explicit AppReturnedFromBackgroundSignal(TimeSpan timeInBackground) : TimeInBackground(timeInBackground) {}
    TimeSpan TimeInBackground;
};

}  // namespace kq::lib
