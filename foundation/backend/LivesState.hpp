#pragma once
// What the lives popups choose their content by.
#include "foundation/backend/GetLivesDataResult.hpp"

namespace kq::lib::backend {

enum class LivesState { FullLives = 0, NoLives = 1, Recharging = 2, UnlimitedLives = 3 };

// The state a lives record stands for: unlimited while a period runs, else full at the cap, else
// recharging while a life is left, else none.
inline LivesState LivesStateOf(const GetLivesDataResult& lives) {
    if (lives.unlimitedLivesDuration > 0) return LivesState::UnlimitedLives;
    if (lives.amount >= lives.maxLives) return LivesState::FullLives;
    if (lives.amount != 0) return LivesState::Recharging;
    return LivesState::NoLives;
}

}  // namespace kq::lib::backend
