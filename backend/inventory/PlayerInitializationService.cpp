/*
 * Runs the server side of player start-up as a chain of asynchronous cloud script calls that ends
 * in one of the two callbacks, unless the service is destroyed first. The initialise answer is
 * checked in a fixed order: failure, client too old, migration wanted, and only then data to hand
 * out. A wanted migration takes over both callbacks and repeats its own call through a delayed
 * coroutine until the server reports completion or the cap is reached. Both paths publish what
 * they received by signal before they report success, so listeners are up to date when the next
 * step starts.
 */
#include "backend/inventory/PlayerInitializationService.hpp"

#include "backend/inventory/InitializationDataSignal.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/backend/UserDataReceivedSignal.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
namespace ser = lib::serialization;

// True when the answer's text has the member with a value (not null).
bool HasMember(const std::string& text, const char* member) {
    // Parses without exceptions: malformed text gives a value that is not an object, so the result
    // is false instead of a throw.
    const auto json = ser::Json::parse(text, nullptr, false);
    return json.is_object() && json.contains(member) && !json[member].is_null();
}
}  // namespace

PlayerInitializationService::PlayerInitializationService(di::SignalBus& signalBus, PlayFabService& playFabService,
                                                         lib::coroutines::ICoroutineService& coroutines)
    : signalBus_(signalBus), playFabService_(playFabService), coroutines_(coroutines) {}

void PlayerInitializationService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    InitializePlayerRequest request;
    request.clientVersion = lib::BuildInfo::VersionRawNumber;
    request.catalogVersion = playFabService_.CatalogVersion();
    playFabService_.ExecuteCloudScript(
        lb::CloudScriptAction::InitializePlayer,
        lb::CloudScriptParameter{InitializeRequestType, ser::JsonRecord::ToJson(request)}, std::nullopt, std::nullopt,
        std::nullopt,
        [this, alive = lifetime_.Token(), onSuccess = std::move(onSuccess),
         onFailure = std::move(onFailure)](const std::optional<lb::ExecuteCloudScriptResult>& answer) {
            // The answer may come after this service is destroyed. The token is tested before any
            // member is touched, and when it has expired neither callback runs.
            if (alive.Expired()) return;
            OnInitializeAnswer(answer ? &*answer : nullptr, onSuccess, onFailure);
        },
        false, lb::ActionExecutionType::Queued);
}

void PlayerInitializationService::OnInitializeAnswer(const lb::ExecuteCloudScriptResult* answer,
                                                     const lib::startup::OnSuccess& onSuccess,
                                                     const lib::startup::OnFailure& onFailure) {
    // A missing answer and an answer without a function result are treated alike, since neither
    // leaves any text to read.
    if (!answer || !answer->FunctionResult) {
        onFailure(InitializationFailed);
        return;
    }
    const std::string& text = *answer->FunctionResult;
    const auto read = InitializePlayerResult::FromJson(text);
    if (!read) {
        engine::Log::Warning(lib::Format("Can't process InitializePlayerResult from playfab: {0}", text));
        onFailure(InitializationFailed);
        return;
    }
    const auto& result = *read.Record;
    // Tested before the migration, so a client the server considers too old never starts changing
    // the player's data.
    if (result.ClientNeedToBeUpgraded()) {
        engine::Log::Warning("Server ask for a client to be updated.");
        signalBus_.Fire(lib::signals::ClientUpdateSignal{});
        onFailure(UpdateNeeded);
        return;
    }
    // The callbacks pass to the migration, which now decides the outcome. Nothing from this answer
    // is signalled; the migration's last answer brings its own read-only data and inventory.
    if (result.MigrationNeeded()) {
        MakeMigrationCall(onSuccess, onFailure);
        return;
    }
    // Each part is optional and is signalled only when present. An answer whose data was not
    // processed still counts as success below.
    if (result.DataProcessed()) {
        if (result.UserData()) signalBus_.Fire(lb::UserDataReceivedSignal(result.UserData()->Data));
        if (result.UserReadOnlyData()) {
            signalBus_.Fire(lb::UserReadOnlyDataReceivedSignal(result.UserReadOnlyData()->Data));
        }
        if (result.Inventory()) signalBus_.Fire(lb::UpdateInventorySignal(*result.Inventory()));
    }
    // Looks in the raw text, so that an absent or null member fires no signal at all.
    if (HasMember(text, "initializationData")) signalBus_.Fire(InitializationDataSignal(result.InitializationData()));
    // Set before the callback, so that LoadingProgress already reads 1 if the callback asks for
    // it.
    isLoadingComplete_ = true;
    onSuccess();
}

void PlayerInitializationService::MakeMigrationCall(lib::startup::OnSuccess onSuccess,
                                                    lib::startup::OnFailure onFailure) {
    MigrationCall(1, std::move(onSuccess), std::move(onFailure));
}

// callNumber counts from 1 and travels through the answer and the delay instead of being kept in a
// field, so each migration run has its own count.
void PlayerInitializationService::MigrationCall(int callNumber, lib::startup::OnSuccess onSuccess,
                                                lib::startup::OnFailure onFailure) {
    MigrateUserDataRequest request;
    request.clientVersion = lib::BuildInfo::VersionRawNumber;
    playFabService_.ExecuteCloudScript(
        lb::CloudScriptAction::MigrateUserData,
        lb::CloudScriptParameter{MigrateRequestType, ser::JsonRecord::ToJson(request)}, std::nullopt, std::nullopt,
        std::nullopt,
        [this, callNumber, alive = lifetime_.Token(), onSuccess = std::move(onSuccess),
         onFailure = std::move(onFailure)](const std::optional<lb::ExecuteCloudScriptResult>& answer) {
            if (alive.Expired()) return;
            OnMigrationAnswer(answer ? &*answer : nullptr, callNumber, onSuccess, onFailure);
        },
        false, lb::ActionExecutionType::Queued);
}

void PlayerInitializationService::OnMigrationAnswer(const lb::ExecuteCloudScriptResult* answer, int callNumber,
                                                    const lib::startup::OnSuccess& onSuccess,
                                                    const lib::startup::OnFailure& onFailure) {
    if (!answer || !answer->FunctionResult) {
        onFailure(MigrationFailed);
        return;
    }
    const auto read = MigrateUserDataResult::FromJson(*answer->FunctionResult);
    if (!read) {
        engine::Log::Warning(
            lib::Format("Can't process MigrateUserDataResult from playfab: {0}", *answer->FunctionResult));
        onFailure(MigrationFailed);
        return;
    }
    const auto& result = *read.Record;
    if (!result.MigrationComplete()) {
        // The server decides when the migration is done, but a server that never completes must
        // neither spin the client nor flood the backend.
        if (callNumber >= MaxMigrationCalls) {
            engine::Log::Warning(lib::Format("The player data migration was not complete after {0} calls.", callNumber));
            onFailure(MigrationFailed);
            return;
        }
        // Copies the callbacks into the coroutine, because the references held here end with the
        // answer's lambda.
        coroutines_.StartCoroutine(NextMigrationCall(callNumber + 1, onSuccess, onFailure, lifetime_.Token()));
        return;
    }
    if (result.UserReadOnlyData()) signalBus_.Fire(lb::UserReadOnlyDataReceivedSignal(result.UserReadOnlyData()->Data));
    if (result.Inventory()) signalBus_.Fire(lb::UpdateInventorySignal(*result.Inventory()));
    // The statistics cache is emptied by whatever list the signal carries, so an answer without
    // the member must not fire it. An empty list does count as present.
    if (HasMember(*answer->FunctionResult, "playerStatistics")) {
        signalBus_.Fire(lb::PlayerStatisticsReceivedSignal(result.PlayerStatistics()));
    }
    isLoadingComplete_ = true;
    onSuccess();
}

// The parameters are taken by value so that they live in the coroutine's frame across the wait;
// references would dangle by the time it resumes. The service itself is not kept alive, hence the
// token test before MigrationCall.
engine::Routine PlayerInitializationService::NextMigrationCall(int callNumber, lib::startup::OnSuccess onSuccess,
                                                               lib::startup::OnFailure onFailure,
                                                               engine::LifetimeToken alive) {
    co_await engine::WaitRealtime{MigrationRetryDelaySeconds};
    if (alive.Expired()) co_return;
    MigrationCall(callNumber, std::move(onSuccess), std::move(onFailure));
}

}  // namespace kq::qb::playfab
