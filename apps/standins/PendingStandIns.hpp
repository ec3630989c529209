#pragma once
// Stand-ins of foundation classes that are being built beside this wiring and replace these as
// soon as they reach the main line: the runtime environment and app focus services with their two
// focus signals, the asset factory, the scene service and its two scene signals.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

class RuntimeEnvironmentService final : public StandIn<RuntimeEnvironmentService>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    RuntimeEnvironmentService() : StandIn("the runtime environment and build information") {}
};

class AppFocusManager final : public StandIn<AppFocusManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    AppFocusManager() : StandIn("the app focus signals") {}
};

class AppReturnedFromBackgroundSignal final : public StandIn<AppReturnedFromBackgroundSignal> {
public:
    AppReturnedFromBackgroundSignal() : StandIn("a project signal") {}
};

class AppWentToBackgroundSignal final : public StandIn<AppWentToBackgroundSignal> {
public:
    AppWentToBackgroundSignal() : StandIn("a project signal") {}
};

class AssetFactory final : public StandIn<AssetFactory> {
public:
    AssetFactory() : StandIn("the asset factory of a context") {}
};

class SceneService final : public StandIn<SceneService> {
public:
    SceneService() : StandIn("the scene switching") {}
};

class SceneLoadedSignal final : public StandIn<SceneLoadedSignal> {
public:
    SceneLoadedSignal() : StandIn("a project signal") {}
};

class UnloadSceneStartSignal final : public StandIn<UnloadSceneStartSignal> {
public:
    UnloadSceneStartSignal() : StandIn("a project signal") {}
};

}  // namespace kq::standins
