#pragma once
// A loaded scene with its frame loop, tweens and a bus, and a label that records what it showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingLabel.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/ILabel.hpp"

namespace hudtest {

using Label = testsupport::RecordingLabel;

class HudFixture : public ::testing::Test {
protected:
    HudFixture() {
        scenes.RegisterScene("meta", 0, {});
        scenes.LoadScene("meta", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
    engine::SceneManager scenes{loop};
};

}  // namespace hudtest
