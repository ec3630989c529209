#pragma once
// `./play --ui-demo --page flyto`: the reward flights. "Grant" hands fixture rewards to the
// generator through RewardsReceivedSignal (100 and 50 coins, two power-up items) and stores three
// icons as an object payload, then prints the stored payloads' text form; "Play" plays the stored
// kinds in a timed sequence: coin particles fly into a counter that counts their arrivals, the
// power-up particles and the three icons fly to the "Shop" button. The trace gets "click" lines and
// "doober" lines (trigger, arrival, element, complete).
#include "apps/demo/ui/UiGallery.hpp"

namespace kq::apps {

// 0 when it ran, 1 when the trace cannot be written, 2 when the view does not open.
int RunFlyToDemo(const UiGalleryOptions& options);

}  // namespace kq::apps
