#pragma once
// One level play of the runner, end to end: a fresh level scene ("bubbleshooter_standalone", the
// main level scene's context) with the standalone manager as its funnel provider, the job's
// difficulty, board seed and character power, the shared random source and the simulated player's
// generator seeded from the job's seed and the play's index, and the simulated player at the
// touch layer. The frame loop runs fixed steps back to back until the play ends.
#include <cstdint>
#include <memory>
#include <string>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace kq::qb::bubbleshooter::autoplay {

class LevelPlaySession {
public:
    static constexpr const char* SCENE_NAME = "bubbleshooter_standalone";
    // The most frames one play may take before it counts as stuck.
    static constexpr int MAX_FRAMES_PER_PLAY = 200000;
    // Frames the level runs on after its end, for its end flow to settle.
    static constexpr int SETTLE_FRAMES = 10;

    // The project's bundles and title data must be in before the first play.
    LevelPlaySession(contexts::ProjectContext& project, engine::FrameLoop& loop, BubbleShooterStandaloneManager& manager);
    ~LevelPlaySession();
    LevelPlaySession(const LevelPlaySession&) = delete;
    LevelPlaySession& operator=(const LevelPlaySession&) = delete;

    // Plays the request's level once in a new level scene.
    AutoplayPlayOutcome Play(const AutoplayPlayRequest& request);

    // The seed the shared random source and the bot's generator get for a play of a job.
    static std::int32_t PlaySeed(std::int32_t jobSeed, int playIndex);

private:
    contexts::ProjectContext& project_;
    engine::FrameLoop& loop_;
    BubbleShooterStandaloneManager& manager_;
};

}  // namespace kq::qb::bubbleshooter::autoplay
