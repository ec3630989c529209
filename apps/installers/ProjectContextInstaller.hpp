#pragma once
// The project context: built once, before the first scene, and alive for the whole run. Declares
// the 71 project signals and makes the 60 project bindings in their fixed order.
#include "platform/di/Container.hpp"

namespace kq::installers {

class ProjectContextInstaller {
public:
    void InstallBindings(di::Container& container);
};

}  // namespace kq::installers
