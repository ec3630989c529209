#include "services/backend/LocalPlayFabService.hpp"

#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/PlayerStatistic.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"
#include "services/backend/LocalBackendProgress.hpp"

namespace kq::services::backend {

namespace {

using lib::serialization::JsonRecord;

std::vector<lb::StatisticValue> StatisticsOf(const LocalBackendProgress& progress) {
    std::vector<lb::StatisticValue> statistics;
    for (const auto statistic : engine::EnumNames<lb::PlayerStatistic>::Values()) {
        const int value = statistic == lb::PlayerStatistic::TitleLevelNumber ? progress.TitleLevelNumber : 0;
        statistics.push_back({std::string(engine::EnumNames<lb::PlayerStatistic>::Name(statistic)), value, 0});
    }
    return statistics;
}

int SumOf(const std::map<std::string, int>& bestStars) {
    int total = 0;
    for (const auto& [level, stars] : bestStars) total += stars;
    return total;
}

}  // namespace

LocalPlayFabService::LocalPlayFabService(StandardLevelIdAt standardLevelIdAt, engine::MainThreadQueue* queue)
    : standardLevelIdAt_(std::move(standardLevelIdAt)), queue_(queue) {}

void LocalPlayFabService::ExecuteCloudScript(lb::CloudScriptAction action,
                                             std::optional<lb::CloudScriptParameter> parameter,
                                             std::optional<bool>, std::optional<lb::CloudScriptRevisionOption>,
                                             std::optional<int>, Callback callback, bool storeRequestLocally,
                                             lb::ActionExecutionType) {
    if (storeRequestLocally && parameter) lb::StoredCloudScriptRequest::Store(parameter->TypeName, parameter->Json);
    engine::MainThreadQueue* queue = queue_ != nullptr ? queue_ : engine::MainThreadQueue::Main();
    if (queue == nullptr) {
        engine::Log::Error(lib::Format("Local backend: no main-thread queue runs; {0} is not answered", action));
        return;
    }
    // Every call is answered from the queue, which runs its posts in order: answers keep call order,
    // and a post made during a frame runs in the next one.
    queue->Post(lifetime_.Token(), [this, action, parameter = std::move(parameter), callback = std::move(callback),
                                    storeRequestLocally] { Answer(action, parameter, callback, storeRequestLocally); });
}

void LocalPlayFabService::Answer(lb::CloudScriptAction action, const std::optional<lb::CloudScriptParameter>& parameter,
                                 const Callback& callback, bool storeRequestLocally) {
    const FunctionAnswer answer = Run(action, parameter);
    if (storeRequestLocally && parameter) lb::StoredCloudScriptRequest::Remove(parameter->TypeName);
    const std::string functionName(engine::EnumNames<lb::CloudScriptAction>::Name(action));
    if (!answer.FunctionResult) {
        // A script error reaches the client as an answer without a function result.
        if (callback) callback(std::nullopt);
        engine::Log::Warning(lib::Format("CloudScript null result in action: {0} (error: {1})", functionName, answer.Error));
        return;
    }
    if (callback) callback(lb::ExecuteCloudScriptResult{functionName, answer.FunctionResult, std::nullopt});
}

LocalPlayFabService::FunctionAnswer LocalPlayFabService::Run(lb::CloudScriptAction action,
                                                             const std::optional<lb::CloudScriptParameter>& parameter) {
    switch (action) {
        case lb::CloudScriptAction::LevelCompleted:
            return LevelCompleted(parameter);
        case lb::CloudScriptAction::LevelFailed:
            return LevelFailed();
        default:
            return {std::nullopt, "the local backend does not serve this function yet"};
    }
}

LocalPlayFabService::FunctionAnswer LocalPlayFabService::LevelCompleted(
    const std::optional<lb::CloudScriptParameter>& parameter) {
    std::optional<qb::playfab::LevelCompletedRequest> request;
    if (parameter) request = JsonRecord::FromJson<qb::playfab::LevelCompletedRequest>(parameter->Json);
    if (!request) return {std::nullopt, "the parameter is not a LevelCompletedRequest"};
    if (request->starsEarned < 0 || request->starsEarned > MaxStarsEarned) {
        return {std::nullopt, lib::Format("starsEarned {0} is outside 0-{1}", request->starsEarned, MaxStarsEarned)};
    }

    LocalBackendProgress progress = LocalBackendProgress::Load();
    if (const auto first = progress.Answers.find(request->operationUid); first != progress.Answers.end()) {
        return {first->second, {}};
    }
    if (!request->eventId) {
        int& best = progress.BestStars[request->levelId];
        if (request->starsEarned > best) best = request->starsEarned;
        progress.StarsTotal = SumOf(progress.BestStars);
        if (standardLevelIdAt_ && standardLevelIdAt_(progress.TitleLevelNumber) == request->levelId) {
            ++progress.TitleLevelNumber;
        }
    }
    qb::playfab::LevelCompletedResult result;
    result.actionResult = true;
    result.livesData = FullLivesData();
    result.playerStatistics = StatisticsOf(progress);
    result.starsTotal = progress.StarsTotal;
    std::string json = JsonRecord::ToJson(result);
    if (!request->operationUid.empty()) progress.Answers[request->operationUid] = json;
    progress.Save();
    return {std::move(json), {}};
}

LocalPlayFabService::FunctionAnswer LocalPlayFabService::LevelFailed() {
    qb::playfab::LevelFailedResult result;
    result.playerStatistics = StatisticsOf(LocalBackendProgress::Load());
    return {JsonRecord::ToJson(result), {}};
}

int LocalPlayFabService::TitleLevelNumber() const { return LocalBackendProgress::Load().TitleLevelNumber; }

int LocalPlayFabService::StarsTotal() const { return LocalBackendProgress::Load().StarsTotal; }

std::vector<lb::StatisticValue> LocalPlayFabService::PlayerStatistics() const {
    return StatisticsOf(LocalBackendProgress::Load());
}

lb::GetLivesDataResult LocalPlayFabService::FullLivesData() {
    lb::GetLivesDataResult lives;
    lives.amount = MaxLives;
    lives.maxLives = MaxLives;
    return lives;
}

}  // namespace kq::services::backend
