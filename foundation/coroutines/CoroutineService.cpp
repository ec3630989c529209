/*
 * Hands routines to the single executer the service owns, so they depend on that host and not on
 * the caller, and Initialize marks the host persistent.
 */
#include "foundation/coroutines/CoroutineService.hpp"

namespace kq::lib::coroutines {

CoroutineService::CoroutineService(engine::RoutineScheduler& scheduler)
    : executer_(std::make_unique<CoroutineExecuter>(scheduler)) {}

void CoroutineService::Initialize() { executer_->DontDestroyOnLoad(); }

engine::RoutineHandle CoroutineService::StartCoroutine(engine::Routine routine) {
    return executer_->StartRoutine(std::move(routine));
}

void CoroutineService::StopCoroutine(engine::RoutineHandle handle) { executer_->StopRoutine(handle); }

}  // namespace kq::lib::coroutines
