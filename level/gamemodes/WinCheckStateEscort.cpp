/*
 * Announces the count through a temporary BoardCounter; the returned number is dropped because
 * only the signal matters.
 */
#include "level/gamemodes/WinCheckStateEscort.hpp"

#include "level/gamemodes/BoardCounter.hpp"

namespace kq::qb::bubbleshooter {

void WinCheckStateEscort::AnnounceStartingCounters() { BoardCounter(SignalBus(), gridManager_).CountEntities(); }

}  // namespace kq::qb::bubbleshooter
