#pragma once
// Defers an action on a host: to the end of the current frame, or to the next frame. The
// deferred call ends with its host; an absent action does nothing.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/engine/RoutineScheduler.hpp"

namespace kq::lib::coroutines {

class CoroutineUtils {
public:
    static engine::RoutineHandle DoEndOfFrame(engine::RoutineHost& host, std::function<void()> action);
    static engine::RoutineHandle DoNextFrame(engine::RoutineHost& host, std::function<void()> action);
    // On a scene component's own routines: the action is dropped when the component's object is
    // deactivated (a pooled view given back) before the frame ends.
    static engine::RoutineHandle DoEndOfFrame(engine::Component& host, std::function<void()> action);
};

}  // namespace kq::lib::coroutines
