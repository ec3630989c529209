#pragma once
// The client library's global settings, written once per start: which title the game is, where the
// backend answers, and how long one call may take.
#include <optional>
#include <string>

namespace backendclient {

struct BackendSettings {
    std::string TitleId;
    std::string Endpoint;  // "http://127.0.0.1:8787" or "backend://local"; calls go to {Endpoint}/Client/{Call}
    int RequestTimeoutSeconds = 10;

    bool operator==(const BackendSettings&) const = default;
};

class BackendClientSettings {
public:
    // Writes the settings; a second write with other values is refused with an error log.
    static bool Set(BackendSettings settings);
    // The settings written, or none before the first write.
    static std::optional<BackendSettings> Current();
    // Forgets the settings, so that tests can start over.
    static void Reset();
};

}  // namespace backendclient
