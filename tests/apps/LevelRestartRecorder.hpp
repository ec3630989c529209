#pragma once
// Keeps the level scene's restart popup from leaving the scene in tests that look at the level
// context itself: the reasons it was shown with are recorded instead. Declare it before the
// project context, so it is gone only after the last level scene.
#include <string>
#include <vector>

#include "apps/installers/LevelSceneBindings.hpp"

namespace appstest {

struct LevelRestartRecorder {
    LevelRestartRecorder() {
        kq::installers::LevelSceneSettings::onRestartPopup = [this](const std::string& reason) { reasons.push_back(reason); };
    }
    ~LevelRestartRecorder() { kq::installers::LevelSceneSettings::onRestartPopup = nullptr; }
    LevelRestartRecorder(const LevelRestartRecorder&) = delete;
    LevelRestartRecorder& operator=(const LevelRestartRecorder&) = delete;
    std::vector<std::string> reasons;
};

}  // namespace appstest
