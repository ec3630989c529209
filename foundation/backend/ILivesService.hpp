#pragma once
// The client's view of the player's lives.
#include "foundation/backend/GetLivesDataResult.hpp"

namespace kq::lib::backend {

class ILivesService {
public:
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
    bool AreLivesFull() const { return LivesData().amount >= LivesData().maxLives; }
    bool HasUnlimitedLives() const { return LivesData().unlimitedLivesDuration > 0; }
    int SecondsToUnlimitedLivesEnd() const { return LivesData().unlimitedLivesDuration; }
    int SecondsToNextLife() const { return LivesData().secondsToNextLife; }
};

}  // namespace kq::lib::backend
