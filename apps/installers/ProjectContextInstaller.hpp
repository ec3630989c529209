#pragma once
// The project context: built once, before the first scene, and alive for the whole run. Declares
// the 71 project signals and makes the 60 project bindings in their fixed order.
#include "platform/di/Container.hpp"
#include "platform/engine/Template.hpp"

namespace kq::installers {

class ProjectContextInstaller {
public:
    // The template of the full-screen loading canvas; instantiated once, among the objects that
    // survive scene loads, through the engine::TemplateInstantiator the context binds.
    const engine::Template* loadingScreenPrefab = nullptr;

    void InstallBindings(di::Container& container);
};

}  // namespace kq::installers
