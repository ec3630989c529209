#pragma once
#include "platform/engine/Routine.hpp"

namespace kq::lib::coroutines {

// Runs frame-stepped routines for plain services, which have no host of their own.
class ICoroutineService {
public:
    virtual ~ICoroutineService() = default;
    virtual engine::RoutineHandle StartCoroutine(engine::Routine routine) = 0;
    virtual void StopCoroutine(engine::RoutineHandle handle) = 0;
};

}  // namespace kq::lib::coroutines
