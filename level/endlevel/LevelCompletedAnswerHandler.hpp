#pragma once
// Applies the backend's answer to a won level, whenever it arrives. The answer and the end of the
// level's celebration come in either order, and the level scene may have ended before the answer
// comes, so this lives in the project context: what the answer needs of the level (its number,
// stars, score and collectibles) is captured when the result is submitted.
//
// On a good answer: the lives record goes to the lives service, the star total to the stars
// currency, and LevelResultsSignal is fired with the captured values. The statistics are applied at
// the later of the answer and the end of the celebration (at once when the level is already gone),
// so the level being played keeps reading the statistics it started with until its celebration ends.
// A missing or malformed answer applies nothing and calls the submitter's failure action while the
// level lives (the stored request copy is sent again by the metagame).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/backend/StatisticValue.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

// What the results of a won level report, captured when the result is submitted.
struct LevelCompletedSubmission {
    std::int32_t LevelNumber = 0;  // 1-based
    std::int32_t StarsEarned = 0;
    std::int32_t Score = 0;
    std::int32_t CollectiblesCollected = 0;
    bool operator==(const LevelCompletedSubmission&) const = default;
};

class LevelCompletedAnswerHandler final {
public:
    // One submitted level's progress between its answer and its celebration's end.
    class Pending {
    public:
        const LevelCompletedSubmission& Submission() const { return submission_; }
        bool AnswerApplied() const { return answerApplied_; }
        bool CelebrationEnded() const { return celebrationEnded_; }

    private:
        friend class LevelCompletedAnswerHandler;
        LevelCompletedSubmission submission_;
        engine::LifetimeToken levelToken_;
        std::function<void()> onAnswerFailed_;
        std::optional<std::vector<lib::backend::StatisticValue>> statistics_;
        bool answerApplied_ = false;
        bool celebrationEnded_ = false;
    };
    using Ticket = std::shared_ptr<Pending>;

    // `signalBus` carries LevelResultsSignal (a project signal).
    using Inject = di::Deps<di::SignalBus&, lib::backend::ILivesService&, lib::backend::ICurrencyInventory&,
                            lib::backend::IPlayerStatisticsService&>;
    LevelCompletedAnswerHandler(di::SignalBus& signalBus, lib::backend::ILivesService& livesService,
                                lib::backend::ICurrencyInventory& currencyInventory,
                                lib::backend::IPlayerStatisticsService& playerStatisticsService);
    LevelCompletedAnswerHandler(const LevelCompletedAnswerHandler&) = delete;
    LevelCompletedAnswerHandler& operator=(const LevelCompletedAnswerHandler&) = delete;

    // Starts tracking a submitted level. `levelToken` ends with the submitting level; while it lives,
    // `onAnswerFailed` runs when the answer is missing or malformed.
    Ticket Track(const LevelCompletedSubmission& submission, engine::LifetimeToken levelToken,
                 std::function<void()> onAnswerFailed);
    // The gateway's answer callback for the ticket; it does nothing once this handler is gone.
    lib::backend::IPlayFabService::Callback AnswerCallback(const Ticket& ticket);
    // The ticket's celebration has ended: statistics already received are applied now.
    void CelebrationEnded(const Ticket& ticket);

private:
    void OnAnswer(Pending& pending, const std::optional<lib::backend::ExecuteCloudScriptResult>& result);
    void Fail(Pending& pending);

    di::SignalBus& signalBus_;
    lib::backend::ILivesService& livesService_;
    lib::backend::ICurrencyInventory& currencyInventory_;
    lib::backend::IPlayerStatisticsService& playerStatisticsService_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
