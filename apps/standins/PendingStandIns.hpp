#pragma once
// Stand-ins of foundation classes that are being built beside this wiring and replace these as
// soon as they land: the asset factory, the scene service and its two scene signals.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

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
