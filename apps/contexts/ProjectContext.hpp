#pragma once
// The project context of a run: the engine's objects bound as instances, then the project
// installer's bindings; started at construction and ticked every frame of the loop (its scene
// contexts with it), ended at destruction.
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace kq::contexts {

class ProjectContext {
public:
    explicit ProjectContext(engine::FrameLoop& loop);
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    di::Container& Container() { return container_; }

private:
    engine::FrameLoop& loop_;
    di::Container container_;
    engine::FrameLoop::HookId tick_ = 0;
};

}  // namespace kq::contexts
