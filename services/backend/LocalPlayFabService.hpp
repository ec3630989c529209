#pragma once
// The game's backend until the real client exists: an in-process stand-in of the server functions
// behind the gateway's interface. It serves the level results from the player's progress kept in
// the prefs store (LocalBackendProgress) and answers every call on the main-thread queue in a
// later frame, in call order. Other server functions get no result and a warning.
//
// Level completed: the stars claimed must be 0-3; a win of the standard funnel's level at the
// player's TitleLevelNumber, outside an event, advances TitleLevelNumber by one; the best stars
// per level and their total are kept; a repeated operationUid gets the first answer again and
// changes nothing. Every answer carries all statistics, the star total and full lives.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/GetLivesDataResult.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/StatisticValue.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/MainThreadQueue.hpp"

namespace kq::services::backend {

namespace lb = kq::lib::backend;

class LocalPlayFabService final : public lb::IPlayFabService {
public:
    using Interfaces = di::Interfaces<lb::IPlayFabService>;
    // The id of the standard funnel's level at a 0-based index (wrapped as the level selection
    // wraps it), or none when there is no standard funnel.
    using StandardLevelIdAt = std::function<std::optional<std::string>(int index)>;

    static constexpr int MaxStarsEarned = 3;
    static constexpr int MaxLives = 5;

    // queue: where answers are posted; null means the running frame loop's queue at each call.
    explicit LocalPlayFabService(StandardLevelIdAt standardLevelIdAt, engine::MainThreadQueue* queue = nullptr);

    // With storeRequestLocally and a parameter, the request's copy is written now and deleted when
    // the answer runs. When this service ends before that, the answer never runs and the copy stays.
    void ExecuteCloudScript(lb::CloudScriptAction action, std::optional<lb::CloudScriptParameter> parameter,
                            std::optional<bool> generatePlayStreamEvent,
                            std::optional<lb::CloudScriptRevisionOption> revision, std::optional<int> revisionNumber,
                            Callback callback, bool storeRequestLocally,
                            lb::ActionExecutionType executionType) override;

    // The stored progress, as the client caches are filled from it at start.
    int TitleLevelNumber() const;
    int StarsTotal() const;
    std::vector<lb::StatisticValue> PlayerStatistics() const;
    static lb::GetLivesDataResult FullLivesData();

private:
    // A server function's answer: its JSON, or none with the script error's text.
    struct FunctionAnswer {
        std::optional<std::string> FunctionResult;
        std::string Error;
    };

    void Answer(lb::CloudScriptAction action, const std::optional<lb::CloudScriptParameter>& parameter,
                const Callback& callback, bool storeRequestLocally);
    FunctionAnswer Run(lb::CloudScriptAction action, const std::optional<lb::CloudScriptParameter>& parameter);
    FunctionAnswer LevelCompleted(const std::optional<lb::CloudScriptParameter>& parameter);
    FunctionAnswer LevelFailed();

    StandardLevelIdAt standardLevelIdAt_;
    engine::MainThreadQueue* queue_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::services::backend
