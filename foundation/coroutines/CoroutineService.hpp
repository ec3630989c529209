#pragma once
// The project-wide host of plain services' routines; they survive scene changes.
#include <memory>

#include "foundation/coroutines/CoroutineExecuter.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::coroutines {

class CoroutineService final : public ICoroutineService, public di::IInitializable {
public:
    using Interfaces = di::Interfaces<ICoroutineService, di::IInitializable>;
    using Inject = di::Deps<engine::RoutineScheduler&>;
    explicit CoroutineService(engine::RoutineScheduler& scheduler);

    // Makes the host survive scene loads (the project context initialises the service).
    void Initialize() override;

    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
    void StopCoroutine(engine::RoutineHandle handle) override;

    CoroutineExecuter& Executer() { return *executer_; }

private:
    std::unique_ptr<CoroutineExecuter> executer_;
};

}  // namespace kq::lib::coroutines
