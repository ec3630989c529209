#pragma once
#include <string_view>

#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::timeprovider {

// The constants of the game clock.
struct TimeProviderServiceConfig {
    static constexpr int SYNC_FETCH_WAIT_SUCCESS_SEC = 3600;
    static constexpr int SYNC_FETCH_WAIT_ERROR_SEC = 60;
    // How long the routine waits for an answer before it counts the round as failed: a locked
    // gateway never answers, and the clock must still try again later.
    static constexpr int SYNC_ANSWER_TIMEOUT_SEC = 60;
    static constexpr std::string_view SAVE_FILE_NAME = "tpsvc.dat";
    static constexpr std::string_view SAVE_FILE_ENCRYPT_PWD = "t9#Kq!v2Lm$7Rw&pX4@zN8^cJ0e*Hs5";
    static constexpr std::string_view LISTENER_OBJECT_NAME = "TimeProviderServiceEventsListener";
    static constexpr UtcTime START_OF_TIME_UTC{};

    static_assert(SAVE_FILE_ENCRYPT_PWD.size() == 31);
};

}  // namespace kq::lib::timeprovider
