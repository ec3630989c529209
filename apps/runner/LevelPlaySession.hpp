#pragma once
// One level play of the runner, end to end: a fresh level scene ("bubbleshooter_standalone", the
// main level scene's context) with the standalone manager as its funnel provider, the job's
// difficulty, board seed and character power, the shared random source and the simulated player's
// generator seeded from the job's seed and the play's index, and the simulated player at the
// touch layer. The frame loop runs fixed steps back to back until the play ends. The level is
// presented instantly unless the options ask for the full presentation; its presentation generator
// is seeded with the play's seed.
#include <cstdint>
#include <memory>
#include <string>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace render {
class RenderTarget;
}

namespace kq::qb::bubbleshooter::autoplay {

struct LevelPlayOptions {
    installers::LevelPresentation presentation = installers::LevelPresentation::Instant;
    // Where the plays' pictures go, drawn offscreen at the device's screen size: one after every
    // shot's board is resolved ("play_0001_shot_003.png") and one at the end of each play
    // ("play_0001_end.png"), plays numbered from 1 in the order this session plays them. Empty: none.
    std::string screenshotsDir;
};

class LevelPlaySession {
public:
    static constexpr const char* SCENE_NAME = "bubbleshooter_standalone";
    // The most frames one play may take before it counts as stuck.
    static constexpr int MAX_FRAMES_PER_PLAY = 200000;
    // Frames the level runs on after its end, for its end flow to settle.
    static constexpr int SETTLE_FRAMES = 10;
    // Frames a won play's celebration may take with the full presentation.
    static constexpr int CELEBRATION_FRAMES = 60 * 60;
    // Frames the results of a won play stay before the bot closes them.
    static constexpr int RESULT_FRAMES = 60;

    // The project's bundles and title data must be in before the first play.
    LevelPlaySession(contexts::ProjectContext& project, engine::FrameLoop& loop, BubbleShooterStandaloneManager& manager,
                     LevelPlayOptions options = {});
    ~LevelPlaySession();
    LevelPlaySession(const LevelPlaySession&) = delete;
    LevelPlaySession& operator=(const LevelPlaySession&) = delete;

    // Plays the request's level once in a new level scene.
    AutoplayPlayOutcome Play(const AutoplayPlayRequest& request);

    // The seed the shared random source and the bot's generator get for a play of a job.
    static std::int32_t PlaySeed(std::int32_t jobSeed, int playIndex);

    // Pictures saved so far.
    int SavedScreenshots() const { return saved_; }

private:
    void SaveScreenshot(const std::string& name);

    contexts::ProjectContext& project_;
    engine::FrameLoop& loop_;
    BubbleShooterStandaloneManager& manager_;
    LevelPlayOptions options_;
    std::unique_ptr<render::RenderTarget> offscreen_;
    int plays_ = 0;
    int saved_ = 0;
};

}  // namespace kq::qb::bubbleshooter::autoplay
