/*
 * Caches the last lives record with the clock second at which it arrived, and derives the rest
 * from the two. UpdateLivesData stores both, LivesData subtracts the time passed, and
 * IsNextLifeDue compares instants. Without a clock the record is answered as received.
 */
#include "services/backend/LivesService.hpp"

#include <algorithm>
#include <chrono>

#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"

namespace kq::services::backend {

std::optional<std::int64_t> LivesService::NowSeconds() const {
    if (clock_ == nullptr) return std::nullopt;
    return std::chrono::floor<std::chrono::seconds>(clock_->ServerTimeUtc()).time_since_epoch().count();
}

const lb::GetLivesDataResult& LivesService::LivesData() const {
    const auto now = NowSeconds();
    if (!now || !appliedAt_) return livesData_;
    // A clock set back counts as no time passed.
    const std::int64_t elapsed = std::max<std::int64_t>(*now - *appliedAt_, 0);
    const auto left = [elapsed](int seconds) {
        return static_cast<int>(std::max<std::int64_t>(static_cast<std::int64_t>(seconds) - elapsed, 0));
    };
    // The returned reference points at this shared copy, which the next call overwrites.
    livesNow_ = livesData_;
    livesNow_.secondsToNextLife = left(livesData_.secondsToNextLife);
    livesNow_.unlimitedLivesDuration = left(livesData_.unlimitedLivesDuration);
    livesNow_.secondsToFullLives = left(livesData_.secondsToFullLives);
    return livesNow_;
}

bool LivesService::IsNextLifeDue() const {
    const auto now = NowSeconds();
    if (!now || !appliedAt_ || HasUnlimitedLives() || AreLivesFull()) return false;
    // Strict: applied at 100 with 60 seconds left, a life is due from 161.
    return *appliedAt_ + livesData_.secondsToNextLife < *now;
}

void LivesService::UpdateLivesData(const lb::GetLivesDataResult& livesData) {
    livesData_ = livesData;
    appliedAt_ = NowSeconds();
    const lb::LivesState state = lb::LivesStateOf(livesData_);
    if (state != state_) {
        // Set before firing, so a listener reading State() sees the new one.
        state_ = state;
        signalBus_.Fire(lb::UpdatedLivesStateSignal(state));
    }
    signalBus_.Fire(lb::UpdatedLivesSignal{});
}

}  // namespace kq::services::backend
