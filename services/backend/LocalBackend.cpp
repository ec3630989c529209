#include "services/backend/LocalBackend.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "backend/protocol/BackendData.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/backend/ExecuteCloudScriptRequest.hpp"
#include "foundation/backend/ExecuteCloudScriptResult.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/PlayerStatistic.hpp"
#include "platform/backendclient/BackendWire.hpp"
#include "platform/crypto/Hash.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::services {
namespace {
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using backendclient::BackendWire;
namespace lb = lib::backend;
namespace ser = lib::serialization;

struct Refused {
    BackendError error;
};

[[noreturn]] void Refuse(int status, BackendErrorCode code, std::string message) {
    throw Refused{BackendError{status, code, std::move(message)}};
}

// A request record read from the body, or a 400 InvalidParams naming what did not fit.
template <class T>
T ReadRequest(const backendclient::Json& body) {
    auto read = playfab::ReadFunctionResult<T>(body.dump());
    if (!read) Refuse(400, BackendErrorCode::InvalidParams, read.Error);
    return std::move(*read.Record);
}

std::string TicketHash(const std::string& ticket) {
    return crypto::Hash::Sha256Hex(crypto::Bytes(ticket.begin(), ticket.end()));
}

std::string NewPlayerId() {
    const auto bytes = crypto::SecureRandom::GetBytes(8);
    std::string id = crypto::Hash::ToHex(bytes);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

backendclient::Json ToJson(const auto& record) { return ser::JsonRecord::ToJsonValue(record); }

}  // namespace

bool IsGuidForm(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::optional<std::string> AcceptablePlayerName(std::string_view name) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    size_t characters = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '<' || c == '>') return std::nullopt;
        if ((byte & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes, not continuation bytes
    }
    if (characters < 2 || characters > 20) return std::nullopt;
    return std::string(name);
}

LocalBackend::LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData,
                           std::vector<std::string> standardLevels, Clock clock)
    : store_(store),
      ledger_(store),
      titleData_(std::move(titleData)),
      standardLevels_(std::move(standardLevels)),
      clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

net::Response LocalBackend::Handle(const net::Request& request) {
    std::lock_guard lock(mutex_);
    const std::string call = BackendWire::CallNameOf(request.target);
    try {
        if (request.method != net::Method::Post) Refuse(405, BackendErrorCode::UnknownCall, "Calls are POST requests");
        if (call.empty()) Refuse(404, BackendErrorCode::UnknownCall, "No such call");
        if (request.body.size() > kMaxBodyBytes) Refuse(400, BackendErrorCode::InvalidParams, "The request is too large");
        const Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            Refuse(400, BackendErrorCode::InvalidParams, "The request is not a JSON object");
        }
        const std::string requestId = request.headers.count(std::string(backendclient::kRequestIdHeader))
                                          ? request.headers.at(std::string(backendclient::kRequestIdHeader))
                                          : std::string();
        std::string playerId;
        if (call != "LoginWithCustomID" && call != "GetTime") {
            const auto ticket = request.headers.find(std::string(backendclient::kSessionHeader));
            playerId = ticket == request.headers.end() ? std::string() : PlayerOfSession(ticket->second);
            if (playerId.empty()) Refuse(401, BackendErrorCode::NotAuthenticated, "No valid session");
        }
        Json answer;
        store_.InTransaction([&] {
            answer = Dispatch(call, body, playerId, requestId);
            return true;
        });
        return BackendWire::SuccessResponse(answer);
    } catch (const Refused& refused) {
        return BackendWire::ErrorResponse(refused.error);
    } catch (const std::exception& e) {
        engine::Log::Error("Backend call " + call + " failed: " + e.what());
        return BackendWire::ErrorResponse({500, BackendErrorCode::ConnectionError, "Internal error"});
    }
}

LocalBackend::Json LocalBackend::Dispatch(const std::string& call, const Json& body, const std::string& playerId,
                                          const std::string& requestId) {
    if (call == "LoginWithCustomID") return LoginWithCustomID(body);
    if (call == "GetTime") return ToJson(lb::GetTimeAnswer{clock_()});
    if (call == "ExecuteCloudScript") return ExecuteCloudScript(body, playerId, requestId);
    Refuse(404, BackendErrorCode::UnknownCall, "The call " + call + " is not served");
}

LocalBackend::Json LocalBackend::LoginWithCustomID(const Json& body) {
    const auto request = ReadRequest<lb::LoginWithCustomIDRequest>(body);
    if (request.CustomId.starts_with("apple_")) {
        Refuse(400, BackendErrorCode::InvalidParams, "Custom ids of another sign-in provider are not accepted");
    }
    if (!IsGuidForm(request.CustomId)) Refuse(400, BackendErrorCode::InvalidParams, "The custom id is not a GUID");
    const std::int64_t now = clock_();
    std::string playerId;
    bool created = false;
    {
        auto find = store_.Prepare("SELECT player_id FROM accounts WHERE custom_id = ?1");
        find.Bind(1, request.CustomId);
        if (find.Step()) playerId = find.Text(0);
    }
    if (playerId.empty()) {
        if (!request.CreateAccount) Refuse(400, BackendErrorCode::AccountNotFound, "No account has this custom id");
        playerId = NewPlayerId();
        auto insert = store_.Prepare(
            "INSERT INTO accounts (player_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)");
        insert.Bind(1, playerId).Bind(2, request.CustomId).Bind(3, now).Run();
        created = true;
    }
    std::optional<std::int64_t> lastLogin;
    {
        auto last = store_.Prepare("SELECT last_login_ms FROM accounts WHERE player_id = ?1");
        last.Bind(1, playerId);
        if (last.Step() && !created) lastLogin = last.Int(0);
        auto touch = store_.Prepare("UPDATE accounts SET last_login_ms = ?2 WHERE player_id = ?1");
        touch.Bind(1, playerId).Bind(2, now).Run();
    }
    const std::string ticket = crypto::Hash::ToHex(crypto::SecureRandom::GetBytes(32));
    auto session = store_.Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES (?1, ?2, ?3)");
    session.Bind(1, TicketHash(ticket)).Bind(2, playerId).Bind(3, now + kSessionLifetimeMs).Run();

    lb::LoginResult result;
    result.PlayFabId = playerId;
    result.NewlyCreated = created;
    result.LastLoginTime = lastLogin;
    if (request.InfoRequestParameters) {
        const auto& asked = *request.InfoRequestParameters;
        lb::GetPlayerCombinedInfoResultPayload payload;
        if (asked.GetTitleData) {
            payload.TitleData.emplace();
            for (const auto& [key, value] : titleData_) {
                const auto& keys = asked.TitleDataKeys;
                if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) (*payload.TitleData)[key] = value;
            }
        }
        if (asked.GetUserReadOnlyData) {
            payload.UserReadOnlyData.emplace();
            auto read = store_.Prepare("SELECT key, value, last_updated_ms FROM read_only_data WHERE player_id = ?1");
            read.Bind(1, playerId);
            while (read.Step()) (*payload.UserReadOnlyData)[read.Text(0)] = lb::UserDataRecord{read.Text(1), read.Int(2), std::nullopt};
        }
        if (asked.GetPlayerProfile) {
            lb::PlayerProfileModel profile;
            profile.PlayerId = playerId;
            auto name = store_.Prepare("SELECT display_name, created_ms FROM accounts WHERE player_id = ?1");
            name.Bind(1, playerId);
            if (name.Step()) {
                const auto shown = asked.ProfileConstraints.value_or(lb::PlayerProfileViewConstraints{});
                if (shown.ShowDisplayName) profile.DisplayName = name.Text(0);
                if (shown.ShowCreated) profile.Created = name.Int(1);
            }
            payload.PlayerProfile = profile;
        }
        result.InfoResultPayload = payload;
    }
    Json answer = ToJson(result);
    answer["SessionTicket"] = ticket;
    engine::Log::Info("Backend: player " + playerId + (created ? " created and signed in" : " signed in"));
    return answer;
}

std::string LocalBackend::PlayerOfSession(const std::string& ticket) const {
    auto find = store_.Prepare("SELECT player_id FROM sessions WHERE ticket_hash = ?1 AND expires_ms > ?2");
    find.Bind(1, TicketHash(ticket)).Bind(2, clock_());
    return find.Step() ? find.Text(0) : std::string();
}

LocalBackend::Json LocalBackend::ExecuteCloudScript(const Json& body, const std::string& playerId,
                                                    const std::string& requestId) {
    const auto request = ReadRequest<lb::ExecuteCloudScriptRequest>(body);
    const Json& argument = request.FunctionParameter.Value;
    if (!argument.is_null() && !argument.is_object()) {
        Refuse(400, BackendErrorCode::InvalidParams, "FunctionParameter is not an object");
    }
    const std::string argumentText = argument.is_null() ? std::string() : argument.dump();
    const std::int64_t now = clock_();
    ledger_.Prune(now);

    // A function's operation id keys its answer; without one the call's request id does.
    std::optional<BackendLedger::Key> key;
    if (argument.is_object() && argument.contains("operationUid") && argument["operationUid"].is_string()) {
        key = BackendLedger::Key{playerId, "function", request.FunctionName, argument["operationUid"].get<std::string>()};
    } else if (!requestId.empty()) {
        key = BackendLedger::Key{playerId, "call", "ExecuteCloudScript/" + request.FunctionName, requestId};
    }
    if (key) {
        if (const auto entry = ledger_.Find(*key, argumentText)) {
            if (!entry->SameBody) {
                engine::Log::Warning("Backend: " + request.FunctionName + " " + key->Operation +
                                     " was asked again with another body; the first answer stands");
            }
            return Json::parse(entry->Answer);
        }
    }
    lb::ExecuteCloudScriptResult result;
    result.FunctionName = request.FunctionName;
    const auto [functionResult, changed] = RunFunction(request.FunctionName, argument, playerId);
    if (functionResult.is_null()) {
        result.Error = lb::ScriptExecutionError{"UnknownCall", "The function " + request.FunctionName + " is not served", ""};
        engine::Log::Warning("Backend: the function " + request.FunctionName + " is not served");
    } else {
        result.FunctionResult = functionResult.dump();
    }
    Json answer = ToJson(result);
    if (key && changed) ledger_.Store(*key, argumentText, answer.dump(), request.FunctionName == "LevelCompleted", now);
    return answer;
}

std::pair<LocalBackend::Json, bool> LocalBackend::RunFunction(const std::string& function, const Json& argument,
                                                              const std::string& playerId) {
    const Json given = argument.is_null() ? Json::object() : argument;
    if (function == "LevelCompleted") return LevelCompleted(given, playerId);
    if (function == "LevelFailed") return LevelFailed(playerId);
    if (function == "SetAgeGroup") {
        const auto request = ReadRequest<playfab::SetAgeGroupRequest>(given);
        if (request.ageGroup != "Unknown" && request.ageGroup != "A" && request.ageGroup != "B") {
            return {ToJson(playfab::SimpleActionResult{false, "InvalidAgeGroup"}), false};
        }
        WriteReadOnly(playerId, playfab::UserReadOnlyData::AGE_GROUP, request.ageGroup);
        return {ToJson(playfab::SimpleActionResult{true, ""}), true};
    }
    if (function == "SetPlayerName") {
        const auto request = ReadRequest<playfab::SetPlayerNameRequest>(given);
        const auto name = AcceptablePlayerName(request.playerName);
        if (!name) return {ToJson(playfab::SimpleActionResult{false, "InvalidName"}), false};
        WriteReadOnly(playerId, playfab::UserReadOnlyData::PLAYER_NAME, *name);
        auto update = store_.Prepare("UPDATE accounts SET display_name = ?2 WHERE player_id = ?1");
        update.Bind(1, playerId).Bind(2, *name).Run();
        return {ToJson(playfab::SimpleActionResult{true, ""}), true};
    }
    return {Json(), false};
}

std::pair<LocalBackend::Json, bool> LocalBackend::LevelCompleted(const Json& argument, const std::string& playerId) {
    using lb::PlayerStatistic;
    const auto name = [](PlayerStatistic statistic) { return std::string(engine::EnumNames<PlayerStatistic>::Name(statistic)); };
    const auto request = ReadRequest<playfab::LevelCompletedRequest>(argument);
    const std::int64_t level = Statistic(playerId, name(PlayerStatistic::TitleLevelNumber));
    // The standard funnel's level at the player's number, wrapped past the end.
    std::string expected;
    if (!standardLevels_.empty()) {
        const auto count = static_cast<std::int64_t>(standardLevels_.size());
        expected = standardLevels_[static_cast<size_t>(level >= 0 && level < count ? level : std::abs(level % count))];
    }
    const bool accepted = request.operationUid.starts_with("levelCompleted_") && request.starsEarned >= 0 &&
                          request.starsEarned <= kMaxStarsEarned && !request.eventId.has_value() &&
                          !expected.empty() && request.levelId == expected;
    if (accepted) {
        SetBalance(playerId, "ST", Balance(playerId, "ST") + request.starsEarned);
        SetStatistic(playerId, name(PlayerStatistic::TitleLevelNumber), level + 1);
        SetStatistic(playerId, name(PlayerStatistic::TitleConsecutiveWins),
                     Statistic(playerId, name(PlayerStatistic::TitleConsecutiveWins)) + 1);
        SetStatistic(playerId, name(PlayerStatistic::LastWinDate), clock_() / 1000);
    }
    Json result = {{"actionResult", accepted},
                   {"livesData", ToJson(lb::GetLivesDataResult{kMaxLives, kMaxLives, 0, 0, 0})},
                   {"playerStatistics", AllStatistics(playerId)},
                   {"starsTotal", Balance(playerId, "ST")}};
    return {result, accepted};
}

std::pair<LocalBackend::Json, bool> LocalBackend::LevelFailed(const std::string& playerId) {
    using lb::PlayerStatistic;
    SetStatistic(playerId, std::string(engine::EnumNames<PlayerStatistic>::Name(PlayerStatistic::LastFailDate)), clock_() / 1000);
    SetStatistic(playerId, std::string(engine::EnumNames<PlayerStatistic>::Name(PlayerStatistic::TitleConsecutiveWins)), 0);
    return {Json{{"playerStatistics", AllStatistics(playerId)}}, true};
}

std::int64_t LocalBackend::Statistic(const std::string& playerId, const std::string& name) const {
    auto read = store_.Prepare("SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2");
    read.Bind(1, playerId).Bind(2, name);
    return read.Step() ? read.Int(0) : 0;
}

void LocalBackend::SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value) {
    auto write = store_.Prepare(
        "INSERT INTO statistics (player_id, name, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    write.Bind(1, playerId).Bind(2, name).Bind(3, value).Run();
}

LocalBackend::Json LocalBackend::AllStatistics(const std::string& playerId) const {
    Json list = Json::array();
    for (const auto statistic : engine::EnumNames<lb::PlayerStatistic>::Values()) {
        const std::string name(engine::EnumNames<lb::PlayerStatistic>::Name(statistic));
        const std::int64_t value = Statistic(playerId, name);
        list.push_back(ToJson(lb::StatisticValue{name, static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)), 0}));
    }
    return list;
}

std::int64_t LocalBackend::Balance(const std::string& playerId, const std::string& code) const {
    auto read = store_.Prepare("SELECT balance FROM currencies WHERE player_id = ?1 AND code = ?2");
    read.Bind(1, playerId).Bind(2, code);
    return read.Step() ? read.Int(0) : 0;
}

void LocalBackend::SetBalance(const std::string& playerId, const std::string& code, std::int64_t value) {
    auto write = store_.Prepare(
        "INSERT INTO currencies (player_id, code, balance) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, code) DO UPDATE SET balance = excluded.balance");
    write.Bind(1, playerId).Bind(2, code).Bind(3, value).Run();
}

void LocalBackend::WriteReadOnly(const std::string& playerId, const std::string& key, const std::string& value) {
    // Stamps strictly increase, so a cache that compares them sees every write.
    const std::int64_t stamp = std::max(clock_(), lastStampMs_ + 1);
    lastStampMs_ = stamp;
    auto write = store_.Prepare(
        "INSERT INTO read_only_data (player_id, key, value, last_updated_ms) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, last_updated_ms = excluded.last_updated_ms");
    write.Bind(1, playerId).Bind(2, key).Bind(3, value).Bind(4, stamp).Run();
}

}  // namespace kq::qb::services
