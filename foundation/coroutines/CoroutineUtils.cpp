/*
 * Wraps an action in a routine that waits once and then calls it, started on the host given. The
 * returned handle belongs to that routine.
 */
#include "foundation/coroutines/CoroutineUtils.hpp"

namespace kq::lib::coroutines {
namespace {

// The action is taken by value so that it lives in the coroutine's own frame during the wait.
engine::Routine EndOfFrameThen(std::function<void()> action) {
    co_await engine::EndOfFrame{};
    if (action) action();
}

engine::Routine NextFrameThen(std::function<void()> action) {
    co_await engine::NextFrame{};
    if (action) action();
}

}  // namespace

engine::RoutineHandle CoroutineUtils::DoEndOfFrame(engine::RoutineHost& host, std::function<void()> action) {
    return host.StartRoutine(EndOfFrameThen(std::move(action)));
}

engine::RoutineHandle CoroutineUtils::DoEndOfFrame(engine::Component& host, std::function<void()> action) {
    return host.StartRoutine(EndOfFrameThen(std::move(action)));
}

engine::RoutineHandle CoroutineUtils::DoNextFrame(engine::RoutineHost& host, std::function<void()> action) {
    return host.StartRoutine(NextFrameThen(std::move(action)));
}

}  // namespace kq::lib::coroutines
