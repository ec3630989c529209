#pragma once
// The persisted state of the game clock, kept in "tpsvc.dat".
#include <cstdint>

#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::timeprovider::models {

class TimeModel {
public:
    bool IsSyncSuccessAtleastOnce = false;  // set by every successful synchronisation; nothing reads it
    std::int64_t SystemUptimeOffsetMillis = 0;  // uptime when BaseServerTimeUtcMillis was taken
    std::int64_t ElapsedUptimeSinceLastSyncMillis = 0;  // time since the last sync before the current boot
    std::int64_t LastSystemRebootTimeMillis = 0;  // recorded boot time (Unix ms); 0 when none
    std::int64_t BaseServerTimeUtcMillis = 0;  // the backend's UTC time at the last sync (Unix ms)

    // The instant of BaseServerTimeUtcMillis.
    UtcTime BaseServerTimeUtc() const { return UtcFromUnixMillis(BaseServerTimeUtcMillis); }

    bool operator==(const TimeModel&) const = default;
};

QB_JSON_RECORD(TimeModel, IsSyncSuccessAtleastOnce, SystemUptimeOffsetMillis, ElapsedUptimeSinceLastSyncMillis,
               LastSystemRebootTimeMillis, BaseServerTimeUtcMillis)

}  // namespace kq::lib::timeprovider::models
