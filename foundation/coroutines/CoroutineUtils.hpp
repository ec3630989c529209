#pragma once
// Defers an action on a host: to the end of the current frame, or to the next frame. The
// deferred call ends with its host; an absent action does nothing.
#include <functional>

#include "platform/engine/RoutineScheduler.hpp"

namespace kq::lib::coroutines {

class CoroutineUtils {
public:
    static engine::RoutineHandle DoEndOfFrame(engine::RoutineHost& host, std::function<void()> action);
    static engine::RoutineHandle DoNextFrame(engine::RoutineHost& host, std::function<void()> action);
};

}  // namespace kq::lib::coroutines
