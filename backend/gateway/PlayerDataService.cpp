/*
 * Keeps an optional key-to-record map of the player's read-only data and answers lookups from it
 * without contacting the backend. Server maps arrive by two paths, the bus signal and the reload
 * started by UpdateCache, and both end in ParseDataFromPlayFab, which merges them. Local edits go
 * into the same map, so a lookup cannot tell them from server values. The update time stored with
 * a record decides whether the next server map overwrites an edit.
 */
#include "backend/gateway/PlayerDataService.hpp"

#include <array>
#include <string_view>

#include "backend/protocol/BackendData.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
// Read-only keys whose values are credentials: never written to the log.
constexpr std::array<std::string_view, 1> kSecretKeys = {UserReadOnlyData::HELPSHIFT_AUTH_TOKEN};

// A new credential key must join kSecretKeys, as LogParseError prints the text of other keys in
// full.
bool IsSecret(const std::string& key) {
    for (const auto secret : kSecretKeys) {
        if (key == secret) return true;
    }
    return false;
}
}  // namespace

PlayerDataService::PlayerDataService(di::SignalBus& signalBus, PlayFabService& playFabService)
    : signalBus_(signalBus), playFabService_(playFabService) {
    signalBus_.Subscribe<lb::UserReadOnlyDataReceivedSignal>(this, &PlayerDataService::OnUserReadOnlyDataReceived);
}

PlayerDataService::~PlayerDataService() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lb::UserReadOnlyDataReceivedSignal>(this,
                                                                       &PlayerDataService::OnUserReadOnlyDataReceived);
    }
}

// A key that is present with an empty value returns that empty text, not defaultValue.
std::string PlayerDataService::Get(const std::string& key, const std::string& defaultValue) const {
    std::string value;
    return TryGet(key, value) ? value : defaultValue;
}

bool PlayerDataService::TryGet(const std::string& key, std::string& value) const {
    if (data_) {
        if (const auto it = data_->find(key); it != data_->end()) {
            value = it->second.Value;
            return true;
        }
    }
    value.clear();
    return false;
}

void PlayerDataService::UpdateValue(const std::string& key, const std::string& value) {
    if (!data_) data_.emplace();
    const auto it = data_->find(key);
    if (it == data_->end()) {
        lb::UserDataRecord record;
        record.Value = value;
        record.LastUpdated = MinimumLastUpdated;
        data_->emplace(key, std::move(record));
    } else {
        // The record keeps its time, so an edit made at time 100 survives a server map that still
        // says 100 and is replaced by one that says 120.
        it->second.Value = value;
    }
}

void PlayerDataService::UpdateCache(std::function<void()> onComplete) {
    playFabService_.GetUserReadOnlyData([this, onComplete = std::move(onComplete)](
                                            const std::optional<lb::GetUserDataResult>& result) {
        // A failed load leaves the cache as it was; the merge comes before onComplete so that the
        // caller reads the new values.
        if (result) ParseDataFromPlayFab(&result->Data);
        if (onComplete) onComplete();
    });
}

void PlayerDataService::ParseDataFromPlayFab(const DataMap* playFabData) {
    if (!playFabData) {
        engine::Log::Error(NullDictionaryError);
        return;
    }
    if (!data_) {
        data_ = *playFabData;
        return;
    }
    for (const auto& [key, incoming] : *playFabData) {
        const auto it = data_->find(key);
        if (it == data_->end()) {
            data_->emplace(key, incoming);
        } else if (it->second.LastUpdated != incoming.LastUpdated) {
            it->second = incoming;
        }
    }
    // This also removes keys added only by UpdateValue. An empty server map empties the cache,
    // whereas a null one returns above and changes nothing.
    std::erase_if(*data_, [playFabData](const auto& entry) { return !playFabData->contains(entry.first); });
}

void PlayerDataService::OnUserReadOnlyDataReceived(const lb::UserReadOnlyDataReceivedSignal& signal) {
    ParseDataFromPlayFab(&signal.UserReadOnlyData());
}

void PlayerDataService::LogParseError(const std::string& key, const std::string& text, const std::string& model,
                                      const std::string& message) {
    engine::Log::Error(lib::Format("PlayerDataService: can't parse JSON string \"{0}\" to model {1} - {2}",
                                   IsSecret(key) ? std::string("***") : text, model, message));
}

}  // namespace kq::qb::playfab
