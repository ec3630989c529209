// The trail behind a moving object: recorded points, their minimum spacing, their age limit and
// emission switched off.
#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/TrailRenderer.hpp"

namespace {

struct TrailScene {
    TrailScene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        object = &scenes.CreateObject("mover");
        trail = &object->AddComponent<render::TrailRenderer>();
    }
    // Moves the object by step along x each frame, for frames frames (60 per second).
    void Move(float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Vector3 p = object->GetTransform().Position();
            p.x += step;
            object->GetTransform().SetPosition(p);
            loop.RunFrame();
        }
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    engine::GameObject* object = nullptr;
    render::TrailRenderer* trail = nullptr;
};

TEST(TrailRenderer, RecordsPointsSpacedByTheMinimumDistanceAndDropsThoseOlderThanItsTime) {
    struct Case {
        float step, minDistance, time;
        int frames;
        int points;  // recorded after the frames
    };
    const Case cases[] = {
        {0.1f, 0.05f, 5.0f, 10, 10},  // every frame moves far enough
        {0.1f, 0.25f, 5.0f, 10, 4},   // every third frame (0.3 apart): at 0.1, 0.4, 0.7, 1.0
        {0.1f, 0.05f, 0.09f, 30, 6},  // only the last 0.09 s (ages 0 to 5/60) stays
        {0.0f, 0.05f, 5.0f, 10, 1},   // standing still: one point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " min " << c.minDistance << " time " << c.time);
        TrailScene s;
        s.trail->SetMinVertexDistance(c.minDistance);
        s.trail->SetTime(c.time);
        s.Move(c.step, c.frames);
        EXPECT_EQ(s.trail->RecordedPoints(), c.points);
        ASSERT_GE(s.trail->PositionCount(), 1);
        // The line ends at the object.
        EXPECT_NEAR(s.trail->Positions().back().x, s.object->GetTransform().Position().x, 1e-4f);
    }
}

TEST(TrailRenderer, StopsRecordingWhenNotEmittingAndItsWidthFallsToTheTail) {
    TrailScene s;
    s.trail->SetMinVertexDistance(0.05f);
    s.trail->SetTime(0.5f);
    s.trail->SetWidthMultiplier(0.4f);
    s.Move(0.1f, 10);
    const int recorded = s.trail->RecordedPoints();
    s.trail->SetEmitting(false);
    s.Move(0.1f, 5);
    EXPECT_LT(s.trail->RecordedPoints(), recorded + 1);  // nothing new
    s.Move(0.1f, 40);
    EXPECT_EQ(s.trail->RecordedPoints(), 0);  // all aged out
    EXPECT_FLOAT_EQ(s.trail->StartWidth(), 0.0f);
    EXPECT_FLOAT_EQ(s.trail->EndWidth(), 0.4f);
    s.trail->SetEmitting(true);
    s.Move(0.1f, 2);
    EXPECT_EQ(s.trail->RecordedPoints(), 2);
    s.trail->Clear();
    EXPECT_EQ(s.trail->PositionCount(), 0);
}

}  // namespace
