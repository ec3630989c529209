#pragma once
// A scene switch has made its new scene the active scene.
#include "platform/engine/Scene.hpp"

namespace kq::lib::scenes {

class SceneLoadedSignal {
public:
    SceneLoadedSignal() = default;
    explicit SceneLoadedSignal(engine::Scene scene) : scene_(scene) {}

    engine::Scene Scene() const { return scene_; }

private:
    engine::Scene scene_;
};

}  // namespace kq::lib::scenes
