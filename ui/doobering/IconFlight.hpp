#pragma once
// Flies `count` icons through an emitter towards its target: each death calls onRedeemed with the
// particle's seed, the flight's end onComplete. Without an emitter nothing flies and the flight
// ends at once.
#include <functional>

#include "ui/doobering/DooberEmitter.hpp"

namespace qb::ui::doobering {

inline void FlyIcons(DooberEmitter* emitter, DooberTarget* target, int count, std::function<void(int)> onRedeemed,
                     std::function<void()> onComplete) {
    if (emitter == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    emitter->Setup(target, std::move(onRedeemed), std::move(onComplete));
    emitter->Play(count);
}

}  // namespace qb::ui::doobering
