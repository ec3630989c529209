#pragma once
#include <string_view>

#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::timeprovider {

// The constants of the game clock (the key of its file is a setting: ClockFileKey).
struct TimeProviderServiceConfig {
    static constexpr int SYNC_FETCH_WAIT_SUCCESS_SEC = 3600;
    static constexpr int SYNC_FETCH_WAIT_ERROR_SEC = 60;
    // How long the routine waits for an answer before it counts the round as failed: a locked
    // gateway never answers, and the clock must still try again later.
    static constexpr int SYNC_ANSWER_TIMEOUT_SEC = 60;
    static constexpr std::string_view SAVE_FILE_NAME = "tpsvc.dat";
    static constexpr std::string_view LISTENER_OBJECT_NAME = "TimeProviderServiceEventsListener";
    static constexpr UtcTime START_OF_TIME_UTC{};
};

}  // namespace kq::lib::timeprovider
