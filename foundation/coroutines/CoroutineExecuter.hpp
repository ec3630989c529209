#pragma once
// The empty host of the coroutine service, on its own object named "CoroutineExecuter".
#include <string>

#include "platform/engine/RoutineScheduler.hpp"

namespace kq::lib::coroutines {

class CoroutineExecuter final : public engine::RoutineHost {
public:
    explicit CoroutineExecuter(engine::RoutineScheduler& scheduler) : RoutineHost(scheduler) {}

    const std::string& Name() const { return name_; }
    // Kept across scene loads; the scene layer will honour this flag when it unloads scenes.
    void DontDestroyOnLoad() { persistent_ = true; }
    bool IsPersistent() const { return persistent_; }

private:
    std::string name_ = "CoroutineExecuter";
    bool persistent_ = false;
};

}  // namespace kq::lib::coroutines
