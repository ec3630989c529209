#pragma once
// A scene switch is about to unload its old scene.
#include "platform/engine/Scene.hpp"

namespace kq::lib::scenes {

class UnloadSceneStartSignal {
public:
    UnloadSceneStartSignal() = default;
    explicit UnloadSceneStartSignal(engine::Scene scene) : scene_(scene) {}

    engine::Scene Scene() const { return scene_; }
    void SetScene(engine::Scene scene) { scene_ = scene; }

private:
    engine::Scene scene_;
};

}  // namespace kq::lib::scenes
