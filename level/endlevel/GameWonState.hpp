#pragma once
// The level is won: announces it, plays the celebration and submits the result to the backend.
// The backend's answer is handled by the project-scoped LevelCompletedAnswerHandler, because it may
// come after this state and its level are gone; Finished (to LoadMetagameState) is taken when the
// celebration has ended, whether or not the answer has come.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/schedulables/ISchedulable.hpp"
#include "level/endlevel/LevelCompletedAnswerHandler.hpp"
#include "level/score/ScoreService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/IEndLevelCelebrationController.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::lib::bubbleshooter::signals {
struct EventCollectiblesUpdateSignal;
}

namespace kq::qb::bubbleshooter {

class GameWonState final : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&, lib::backend::IPlayFabService&, qb::level::IFunnelProgressProvider&,
                            score::ScoreService&, IEndLevelCelebrationController&, IRestartPopup&,
                            LevelCompletedAnswerHandler&>;
    // Subscribes to EventCollectiblesUpdateSignal for the rest of the level.
    GameWonState(di::SignalBus& signalBus, lib::backend::IPlayFabService& playFabService,
                 qb::level::IFunnelProgressProvider& progressProvider, score::ScoreService& scoreService,
                 IEndLevelCelebrationController& celebration, IRestartPopup& restartPopup,
                 LevelCompletedAnswerHandler& answerHandler);
    ~GameWonState() override;
    GameWonState(const GameWonState&) = delete;
    GameWonState& operator=(const GameWonState&) = delete;

    // Fires LevelCompleteSignal (the score adds its end bonus, the clock stops), starts the
    // celebration, then submits the result.
    void Enter() override;
    void Leave() override;

    // Builds the level-completed request from the score after the bonus and sends it queued, with
    // the request stored locally until it is answered.
    void SubmitLevelResults();

    // The running collection event and challenge whose ids the request carries (set by their
    // level modifiers); none by default.
    const std::shared_ptr<lib::schedulables::ISchedulable>& Event() const { return event_; }
    void SetEvent(std::shared_ptr<lib::schedulables::ISchedulable> event) { event_ = std::move(event); }
    const std::shared_ptr<lib::schedulables::ISchedulable>& Challenge() const { return challenge_; }
    void SetChallenge(std::shared_ptr<lib::schedulables::ISchedulable> challenge) { challenge_ = std::move(challenge); }
    // The last EventCollectiblesUpdateSignal amount of the level, 0 when none came.
    std::int32_t CollectiblesCollected() const { return collectiblesCollected_; }

    // "levelCompleted_{0}_{1}_{2}": the progress provider's class name, the level id, the 0-based
    // level index. It holds no time or random part, so a resend of the same result is recognised.
    static std::string OperationUid(const std::string& providerClassName, const std::string& levelId, int levelIndex);
    // The class name of the provider object (its short C++ class name, e.g. "PlayerProgressService").
    static std::string ProviderClassName(const qb::level::IFunnelProgressProvider& provider);

private:
    void OnEventCollectiblesUpdate(const lib::bubbleshooter::signals::EventCollectiblesUpdateSignal& signal);
    void OnEndLevelCelebrationSequenceFinished();
    std::string CurrentLevelId() const;

    di::SignalBus& signalBus_;
    lib::backend::IPlayFabService& playFabService_;
    qb::level::IFunnelProgressProvider& progressProvider_;
    score::ScoreService& scoreService_;
    IEndLevelCelebrationController& celebration_;
    IRestartPopup& restartPopup_;
    LevelCompletedAnswerHandler& answerHandler_;
    std::shared_ptr<lib::schedulables::ISchedulable> event_;
    std::shared_ptr<lib::schedulables::ISchedulable> challenge_;
    std::int32_t collectiblesCollected_ = 0;
    LevelCompletedAnswerHandler::Ticket ticket_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
