#include "apps/contexts/ProjectContext.hpp"

#include "apps/installers/ProjectContextInstaller.hpp"

namespace kq::contexts {

ProjectContext::ProjectContext(engine::FrameLoop& loop) : loop_(loop) {
    container_.Bind<engine::FrameLoop>().FromInstance(loop);
    container_.Bind<engine::RoutineScheduler>().FromInstance(loop.Routines());
    installers::ProjectContextInstaller().InstallBindings(container_);
    container_.Start();
    tick_ = loop.AddHook([this] { container_.Tick(); });
}

ProjectContext::~ProjectContext() {
    loop_.RemoveHook(tick_);
    container_.End();
}

}  // namespace kq::contexts
