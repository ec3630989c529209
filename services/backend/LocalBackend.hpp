#pragma once
// The local backend: one client call in, one answer out, in the wire format of
// platform/backendclient/BackendWire. Mounted on a WebClient under "backend://local" it answers
// in-process; a server process puts it on a loopback port. One lock serialises the calls, and
// every call runs as one transaction that is committed before the answer leaves.
//
// Served so far: LoginWithCustomID (an account is made only when CreateAccount asks for it; custom
// ids in GUID form only), GetTime (no session needed) and ExecuteCloudScript with LevelCompleted,
// LevelFailed, SetAgeGroup and SetPlayerName. Any other call is 404 UnknownCall; any other function answers the unknown-call
// script error. A refused call is 400 with its code, a missing or unknown session 401, an internal
// failure 500. Logs carry no tickets.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backendclient/IBackendTransport.hpp"
#include "platform/net/IRequestHandler.hpp"
#include "services/backend/BackendLedger.hpp"
#include "services/backend/BackendStore.hpp"

namespace kq::qb::services {

class LocalBackend final : public net::IRequestHandler {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr std::int64_t kSessionLifetimeMs = 30LL * 24 * 60 * 60 * 1000;

    static constexpr int kMaxStarsEarned = 3;
    static constexpr int kMaxLives = 5;

    // The store must outlive the backend; `titleData` is handed out at login when asked for;
    // `standardLevels` are the level ids of the standard funnel, in order, which wins advance along.
    LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData,
                 std::vector<std::string> standardLevels, Clock clock = {});

    net::Response Handle(const net::Request& request) override;

private:
    struct Refusal {
        backendclient::BackendError error;
    };
    using Json = backendclient::Json;

    Json Dispatch(const std::string& call, const Json& body, const std::string& playerId, const std::string& requestId);
    Json LoginWithCustomID(const Json& body);
    Json ExecuteCloudScript(const Json& body, const std::string& playerId, const std::string& requestId);
    // The function's answer (FunctionResult JSON) and whether it changed anything worth storing.
    std::pair<Json, bool> RunFunction(const std::string& function, const Json& argument, const std::string& playerId);
    std::string PlayerOfSession(const std::string& ticket) const;
    void WriteReadOnly(const std::string& playerId, const std::string& key, const std::string& value);
    std::pair<Json, bool> LevelCompleted(const Json& argument, const std::string& playerId);
    std::pair<Json, bool> LevelFailed(const std::string& playerId);
    std::int64_t Statistic(const std::string& playerId, const std::string& name) const;
    void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value);
    Json AllStatistics(const std::string& playerId) const;
    std::int64_t Balance(const std::string& playerId, const std::string& code) const;
    void SetBalance(const std::string& playerId, const std::string& code, std::int64_t value);

    BackendStore& store_;
    BackendLedger ledger_;
    std::map<std::string, std::string> titleData_;
    std::vector<std::string> standardLevels_;
    Clock clock_;
    std::mutex mutex_;
    std::int64_t lastStampMs_ = 0;
};

// True for a custom id of the form 8-4-4-4-12 hexadecimal digits.
bool IsGuidForm(std::string_view id);
// The trimmed name when it is acceptable: 2 to 20 characters, no control characters, no "<" or ">".
std::optional<std::string> AcceptablePlayerName(std::string_view name);

}  // namespace kq::qb::services
