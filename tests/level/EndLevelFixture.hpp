/*
 * Test doubles that keep what they are given in public members, so that a test drives the end of a
 * level by hand and compares the records afterwards. The backend double holds each callback until
 * the test calls Answer, and the celebration double raises its event when the test calls Finish,
 * so a test can put the two in either order. The others keep the latest value, a list of updates
 * or a count of calls.
 */
#pragma once
// Fakes of the backend gateway and the project services a won or lost level reports to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "level/services/IEndLevelCelebrationController.hpp"
#include "level/services/IRestartPopup.hpp"

namespace endleveltest {

// Records every call; the test answers a call when it chooses.
class RecordingPlayFab final : public kq::lib::backend::IPlayFabService {
public:
    struct Call {
        kq::lib::backend::CloudScriptAction action;
        std::optional<kq::lib::backend::CloudScriptParameter> parameter;
        std::optional<bool> generatePlayStreamEvent;
        Callback callback;
        bool storeRequestLocally;
        kq::lib::backend::ActionExecutionType executionType;
    };
    void ExecuteCloudScript(kq::lib::backend::CloudScriptAction action,
                            std::optional<kq::lib::backend::CloudScriptParameter> parameter,
                            std::optional<bool> generatePlayStreamEvent,
                            std::optional<kq::lib::backend::CloudScriptRevisionOption>, std::optional<int>,
                            Callback callback, bool storeRequestLocally,
                            kq::lib::backend::ActionExecutionType executionType) override {
        // The revision option and the unnamed integer are dropped, so no test can check them.
        calls.push_back({action, std::move(parameter), generatePlayStreamEvent, std::move(callback),
                         storeRequestLocally, executionType});
    }
    // Answers call `index` with the function result (none: a failed call).
    void Answer(std::size_t index, std::optional<std::string> functionResult, bool failed = false) {
        // Copied out before it runs: a callback that makes another call would grow `calls` and
        // could move the stored one while it is executing. The entry stays, so one call can be
        // answered again.
        auto callback = calls.at(index).callback;
        // `failed` wins over any result given. A missing result on its own is a different case:
        // the call succeeded but its function returned nothing.
        if (failed) {
            callback(std::nullopt);
        } else {
            callback(kq::lib::backend::ExecuteCloudScriptResult{"", std::move(functionResult), std::nullopt});
        }
    }
    std::vector<Call> calls;
};

class RecordingStatistics final : public kq::lib::backend::IPlayerStatisticsService {
public:
    int GetStatisticValue(kq::lib::backend::PlayerStatistic) const override { return 0; }
    void UpdateStatistics(const std::optional<std::vector<kq::lib::backend::StatisticValue>>& statistics) override {
        // A missing list is recorded as an empty one, so the size of `updates` still equals the
        // number of calls.
        updates.push_back(statistics.value_or(std::vector<kq::lib::backend::StatisticValue>{}));
    }
    std::vector<std::vector<kq::lib::backend::StatisticValue>> updates;
};

class RecordingCurrencies final : public kq::lib::backend::ICurrencyInventory {
public:
    int GetCurrencyBalance(kq::lib::backend::Currency currency) const override {
        return currency == kq::lib::backend::Currency::ST ? stars : 0;
    }
    void SetCurrencyBalance(kq::lib::backend::Currency currency, int balance) override {
        if (currency == kq::lib::backend::Currency::ST) stars = balance;
        // Counts a change of any currency, so a test for "nothing applied" also catches a wrong
        // one.
        ++changes;
    }
    // Starts at -1 so that a balance set to 0 differs from one that was not set.
    int stars = -1;
    int changes = 0;
};

class RecordingLives final : public kq::lib::backend::ILivesService {
public:
    const kq::lib::backend::GetLivesDataResult& LivesData() const override { return data; }
    void UpdateLivesData(const kq::lib::backend::GetLivesDataResult& livesData) override {
        data = livesData;
        ++updates;
    }
    kq::lib::backend::GetLivesDataResult data;
    int updates = 0;
};

class RecordingRestartPopup final : public kq::qb::bubbleshooter::IRestartPopup {
public:
    void ShowRestartPopup() override { ++shown; }
    int shown = 0;
};

class ManualCelebration final : public kq::qb::bubbleshooter::IEndLevelCelebrationController {
public:
    void StartSequence() override { ++started; }
    ::input::Event<>& OnFinish() override { return onFinish; }
    // Runs the listeners within this call, so a test can check their effects on the next line.
    void Finish() { onFinish.Invoke(); }
    ::input::Event<> onFinish;
    int started = 0;
};

}  // namespace endleveltest
