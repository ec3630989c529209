#pragma once
// One player's lives on the backend. Lives below the cap come back one per recharge period,
// counted from the moment the running recharge began; every read brings them up to now first, so
// the stored state never has to be touched just because time passed. Unlimited lives last until a
// moment, and a day's rewarded-ad count belongs to the UTC day it was counted on.
#include <cstdint>

#include "foundation/backend/GetLivesDataResult.hpp"
#include "services/backend/BackendContent.hpp"

namespace kq::qb::services {

struct PlayerLives {
    int amount = 0;
    std::int64_t rechargeStartMs = 0;   // when the running recharge began (lives below the cap)
    std::int64_t unlimitedUntilMs = 0;  // unlimited lives until then
    std::int64_t adDay = 0;             // the UTC day (days since 1970) adsToday counts
    int adsToday = 0;

    // A new player's lives: full.
    static PlayerLives Full(const LivesRules& rules, std::int64_t nowMs);

    // Brings the lives up to now: every whole period since the recharge began gives one, up to
    // the cap. Lives above the cap (granted) stay as they are.
    void Regenerate(const LivesRules& rules, std::int64_t nowMs);
    bool IsUnlimited(std::int64_t nowMs) const { return unlimitedUntilMs > nowMs; }
    // Takes `count` lives when that many are there; a recharge starts when the lives leave the cap.
    // False (nothing changed) when there are too few.
    bool Take(int count, const LivesRules& rules, std::int64_t nowMs);
    // Adds lives (ads, stickers, grants); at or past the cap no recharge runs.
    void Add(int count, const LivesRules& rules, std::int64_t nowMs);
    // Fills the lives to the cap.
    void Refill(const LivesRules& rules, std::int64_t nowMs);
    // Extends the unlimited period by `seconds` from its end, or from now when none runs.
    void ExtendUnlimited(std::int64_t seconds, std::int64_t nowMs);
    // The rewarded ads counted today (0 once the day has turned).
    int AdsOn(std::int64_t nowMs) const;
    void CountAd(std::int64_t nowMs);

    // The answer record of the lives as they are now (call after Regenerate).
    lib::backend::GetLivesDataResult Data(const LivesRules& rules, std::int64_t nowMs) const;
    // Milliseconds from now to the next life; 0 at or past the cap.
    std::int64_t MsToNextLife(const LivesRules& rules, std::int64_t nowMs) const;
};

}  // namespace kq::qb::services
