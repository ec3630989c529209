#pragma once
// The level sequence of a time-limited event: a progress provider that is one marks a level of
// an event, so the return to the metagame lands on the event's panel.
#include "level/selection/IFunnelProgressProvider.hpp"

namespace kq::qb::level {

class IEventFunnelProgressProvider : public IFunnelProgressProvider {};

}  // namespace kq::qb::level
