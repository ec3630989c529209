#include "services/backend/PlayerLives.hpp"

#include <algorithm>
#include <climits>

namespace kq::qb::services {
namespace {
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

std::int64_t PeriodMs(const LivesRules& rules) { return std::int64_t{rules.secondsPerLife} * 1000; }

// Whole seconds, rounded up, so a client that counts down never reaches 0 before the life is there.
int SecondsUp(std::int64_t ms) {
    return static_cast<int>(std::clamp<std::int64_t>((ms + 999) / 1000, 0, INT_MAX));
}
}  // namespace

PlayerLives PlayerLives::Full(const LivesRules& rules, std::int64_t nowMs) {
    PlayerLives lives;
    lives.amount = rules.maxLives;
    lives.rechargeStartMs = nowMs;
    lives.adDay = nowMs / kDayMs;
    return lives;
}

void PlayerLives::Regenerate(const LivesRules& rules, std::int64_t nowMs) {
    if (amount >= rules.maxLives) return;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - rechargeStartMs);
    const std::int64_t gained = elapsed / PeriodMs(rules);
    if (amount + gained >= rules.maxLives) {
        amount = rules.maxLives;
        rechargeStartMs = nowMs;
    } else {
        amount += static_cast<int>(gained);
        rechargeStartMs += gained * PeriodMs(rules);
    }
}

bool PlayerLives::Take(int count, const LivesRules& rules, std::int64_t nowMs) {
    if (count < 1 || count > amount) return false;
    if (amount >= rules.maxLives && amount - count < rules.maxLives) rechargeStartMs = nowMs;
    amount -= count;
    return true;
}

void PlayerLives::Add(int count, const LivesRules& rules, std::int64_t nowMs) {
    amount += std::max(0, count);
    if (amount >= rules.maxLives) rechargeStartMs = nowMs;
}

void PlayerLives::Refill(const LivesRules& rules, std::int64_t nowMs) {
    if (amount < rules.maxLives) Add(rules.maxLives - amount, rules, nowMs);
}

void PlayerLives::ExtendUnlimited(std::int64_t seconds, std::int64_t nowMs) {
    unlimitedUntilMs = std::max(unlimitedUntilMs, nowMs) + std::max<std::int64_t>(0, seconds) * 1000;
}

int PlayerLives::AdsOn(std::int64_t nowMs) const { return adDay == nowMs / kDayMs ? adsToday : 0; }

void PlayerLives::CountAd(std::int64_t nowMs) {
    adsToday = AdsOn(nowMs) + 1;
    adDay = nowMs / kDayMs;
}

std::int64_t PlayerLives::MsToNextLife(const LivesRules& rules, std::int64_t nowMs) const {
    if (amount >= rules.maxLives) return 0;
    return std::max<std::int64_t>(0, rechargeStartMs + PeriodMs(rules) - nowMs);
}

lib::backend::GetLivesDataResult PlayerLives::Data(const LivesRules& rules, std::int64_t nowMs) const {
    lib::backend::GetLivesDataResult data;
    data.amount = amount;
    data.maxLives = rules.maxLives;
    const std::int64_t toNext = MsToNextLife(rules, nowMs);
    data.secondsToNextLife = SecondsUp(toNext);
    data.secondsToFullLives =
        amount >= rules.maxLives ? 0 : SecondsUp(toNext + std::int64_t{rules.maxLives - amount - 1} * PeriodMs(rules));
    data.unlimitedLivesDuration = SecondsUp(std::max<std::int64_t>(0, unlimitedUntilMs - nowMs));
    return data;
}

}  // namespace kq::qb::services
