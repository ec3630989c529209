#pragma once
// The client's view of the player's lives.
#include <functional>
#include <string>

#include "foundation/backend/GetLivesDataResult.hpp"
#include "foundation/backend/LivesState.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::backend {

class ILivesService {
public:
    using ConsumeCallback = std::function<void(bool)>;
    static constexpr const char* NoBackendError = "Lives: no backend to spend lives on";

    virtual ~ILivesService() = default;
    // The last lives record applied.
    virtual const GetLivesDataResult& LivesData() const = 0;
    // Applies a lives record from the backend and fires UpdatedLivesSignal.
    virtual void UpdateLivesData(const GetLivesDataResult& livesData) = 0;
    // Unlimited lives run, or at least `amount` lives are left (by the last record).
    bool AreLivesAvailable(int amount) const {
        const GetLivesDataResult& lives = LivesData();
        return lives.unlimitedLivesDuration > 0 || lives.amount >= amount;
    }
    // The HUD's reads of the last record: lives now, whether they are at the cap, and the seconds
    // to the end of unlimited lives (0: none) and to the next life.
    int Lives() const { return LivesData().amount; }
    int MaxLives() const { return LivesData().maxLives; }
    bool AreLivesFull() const { return LivesData().amount >= LivesData().maxLives; }
    bool HasUnlimitedLives() const { return LivesData().unlimitedLivesDuration > 0; }
    int SecondsToUnlimitedLivesEnd() const { return LivesData().unlimitedLivesDuration; }
    int SecondsToNextLife() const { return LivesData().secondsToNextLife; }

    // The state last computed from an applied record (the record's own state by default).
    virtual LivesState State() const { return LivesStateOf(LivesData()); }
    // Spends lives on the backend under the operation id (a repeated id gets the backend's first
    // answer) and reports whether they were spent; the client never lowers its lives itself.
    // Without a backend nothing is spent and the answer is false.
    virtual void ConsumeLives(int amount, const std::string& operationUid, ConsumeCallback onComplete) {
        (void)amount;
        (void)operationUid;
        engine::Log::Error(NoBackendError);
        if (onComplete) onComplete(false);
    }
    // Sets the lives to the cap locally after a paid refill (the next backend record replaces the
    // copy) and returns the lives added.
    virtual int RefillLives() {
        GetLivesDataResult lives = LivesData();
        const int added = lives.maxLives > lives.amount ? lives.maxLives - lives.amount : 0;
        lives.amount += added;
        if (added > 0) lives.secondsToNextLife = lives.secondsToFullLives = 0;
        UpdateLivesData(lives);
        return added;
    }
};

}  // namespace kq::lib::backend
