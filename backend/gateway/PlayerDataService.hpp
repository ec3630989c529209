#pragma once
// The process-wide cache of the player's read-only backend data (key -> record), filled by every
// UserReadOnlyDataReceivedSignal (login, player initialisation, migration) and never cleared.
// A later server map replaces a cached record only when the two update times differ, adds new
// keys and removes the keys it lacks; UpdateValue changes the local copy only.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "backend/gateway/PlayFabService.hpp"
#include "backend/protocol/FunctionResultReader.hpp"
#include "foundation/backend/IPlayerDataService.hpp"
#include "foundation/backend/UserDataRecord.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::playfab {

class PlayerDataService final : public lb::IPlayerDataService {
public:
    using Interfaces = di::Interfaces<lb::IPlayerDataService>;
    using DataMap = std::map<std::string, lb::UserDataRecord>;
    using Inject = di::Deps<di::SignalBus&, PlayFabService&>;

    static constexpr const char* NullDictionaryError = "PlayerDataService: received null dictionary to parse.";
    // The update time of a key that exists only locally: older than any the server sends.
    static constexpr std::int64_t MinimumLastUpdated = std::numeric_limits<std::int64_t>::min();

    PlayerDataService(di::SignalBus& signalBus, PlayFabService& playFabService);
    ~PlayerDataService() override;
    PlayerDataService(const PlayerDataService&) = delete;
    PlayerDataService& operator=(const PlayerDataService&) = delete;

    // The record's value, or defaultValue when the key is absent.
    std::string Get(const std::string& key, const std::string& defaultValue) const;
    // True and the value, or false (value emptied) when the key is absent.
    bool TryGet(const std::string& key, std::string& value) const;
    // The value read as JSON into a new T; none when absent, empty or unreadable (with an error line
    // that masks credentials).
    template <class T>
    std::optional<T> Get(const std::string& key) const;
    // True and the model, or false when the key is absent or its value cannot be read as T (the
    // same error line as Get<T>).
    template <class T>
    bool TryGet(const std::string& key, T& model) const;

    // Changes the local copy only: a new key gets the minimum update time, a present key keeps its own.
    void UpdateValue(const std::string& key, const std::string& value) override;
    // Reloads every read-only key, merges it and then calls onComplete (also after a failed load).
    void UpdateCache(std::function<void()> onComplete);
    // The merge; no map logs NullDictionaryError.
    void ParseDataFromPlayFab(const DataMap* playFabData);

    // True once a first map has arrived.
    bool HasData() const { return data_.has_value(); }

private:
    void OnUserReadOnlyDataReceived(const lb::UserReadOnlyDataReceivedSignal& signal);
    static void LogParseError(const std::string& key, const std::string& text, const std::string& model,
                              const std::string& message);
    template <class T>
    std::optional<T> Read(const std::string& key, const std::string& text) const;

    di::SignalBus& signalBus_;
    PlayFabService& playFabService_;
    std::optional<DataMap> data_;
};

template <class T>
std::optional<T> PlayerDataService::Read(const std::string& key, const std::string& text) const {
    auto read = ReadFunctionResult<T>(text);
    if (!read) {
        LogParseError(key, text, lib::serialization::JsonRecord::TypeName<T>(), read.Error);
        return std::nullopt;
    }
    return std::move(read.Record);
}

template <class T>
std::optional<T> PlayerDataService::Get(const std::string& key) const {
    const std::string text = Get(key, std::string());
    if (text.empty()) return std::nullopt;
    return Read<T>(key, text);
}

template <class T>
bool PlayerDataService::TryGet(const std::string& key, T& model) const {
    std::string text;
    if (!TryGet(key, text)) return false;
    auto read = Read<T>(key, text);
    if (!read) return false;
    model = std::move(*read);
    return true;
}

}  // namespace kq::qb::playfab
