/*
 * Checks clip loading, curve sampling and angle helpers against values worked out by hand. Clips
 * are built from JSON text with FromText, which gives null and logs one error when the data is
 * bad. Playing time reaches a curve in two separate steps: ClipTime wraps or clamps the played
 * time into the clip, and Evaluate then interpolates between keys and holds the end values outside
 * them. The angle tests stand apart from clips and cover the conversion from quaternions and the
 * interpolation across the 180 degree seam.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/Log.hpp"

namespace {

using anim::AnimationClip;

// One curve on localPosition.x: 0 at 0, 10 at 1 (flat tangents), 10 held to 2 with a straight
// rise of slope 10 on a second curve.
constexpr const char* kClip = R"({"name": "walk", "length": 2.0, "loop": true,
  "curves": [
    {"path": "", "property": "localPosition.x",
     "keys": [{"time": 1, "value": 10, "inTangent": 0, "outTangent": 0},
              {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}]},
    {"path": "", "property": "localScale.y",
     "keys": [{"time": 0, "value": 0, "inTangent": 10, "outTangent": 10},
              {"time": 1, "value": 10, "inTangent": 10, "outTangent": 10}]}]})";

TEST(AnimationClip, SamplesHermiteSegmentsWrapsLoopsAndHoldsEnds) {
    const auto clip = AnimationClip::FromText(kClip, "walk_asset");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "walk");
    // The indices follow the order of the curves in the text. The keys of the first curve are
    // written with time 1 before time 0, so its values come out right only if loading sorts keys
    // by time.
    const auto& flat = clip->Curves()[0];
    const auto& straight = clip->Curves()[1];
    struct Case {
        float time;
        float flat;      // smoothstep shape: 3s² − 2s³ times 10
        float straight;  // matching tangents give a straight line
    };
    // At time 0.25 the flat curve gives 10 x (3 x 0.0625 - 2 x 0.015625) = 1.5625, while the
    // straight one gives 2.5. Evaluate does no looping itself, so 1.5 and -1 land on the held ends
    // even though the clip loops.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0.0f}, {0.25f, 1.5625f, 2.5f}, {0.5f, 5.0f, 5.0f}, {0.75f, 8.4375f, 7.5f},
        {1.0f, 10.0f, 10.0f}, {1.5f, 10.0f, 10.0f},  // after the last key: held
        {-1.0f, 0.0f, 0.0f},                         // before the first key: held
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(flat.Evaluate(c.time), c.flat, 1e-4f) << c.time;
        EXPECT_NEAR(straight.Evaluate(c.time), c.straight, 1e-4f) << c.time;
    }
    struct TimeCase {
        bool loop;
        float played;
        float clipTime;
    };
    const auto once = AnimationClip::FromText(R"({"length": 2.0, "loop": false})");
    ASSERT_NE(once, nullptr);
    // A looping clip takes the remainder: 5.75 - 2 x 2.0 = 1.75, and an exact multiple such as 4.0
    // lands on 0, not on the end. A clip that does not loop stops at its length, so 2.5 and 100
    // both give 2.0.
    for (const auto& c : std::vector<TimeCase>{{true, 0.5f, 0.5f}, {true, 2.5f, 0.5f}, {true, 4.0f, 0.0f},
                                               {true, 5.75f, 1.75f}, {false, 0.5f, 0.5f}, {false, 2.5f, 2.0f},
                                               {false, 100.0f, 2.0f}}) {
        EXPECT_FLOAT_EQ((c.loop ? *clip : *once).ClipTime(c.played), c.clipTime) << c.loop << " " << c.played;
    }
}

TEST(AnimationClip, RejectsDataWithAnErrorNamingTheAssetAndTheField) {
    struct Case {
        std::string data;
        std::string field;
    };
    // Each text has a single fault, with its other fields acceptable, so the one logged error has
    // to name the listed field. Key and event times are checked against the length: 2 and 1.5 both
    // lie past a length of 1.
    const std::vector<Case> cases = {
        {R"({"length": 0})", "length"},
        {R"({"length": -1})", "length"},
        {R"({"length": "long"})", "length"},
        {R"({"length": 1, "curves": [{"property": "localPosition.w", "keys": [{"time": 0}]}]})", "curves[0].property"},
        {R"({"length": 1, "curves": [{"property": "localScale.x", "keys": []}]})", "curves[0].keys"},
        {R"({"length": 1, "curves": [{"property": "localScale.x", "keys": [{"time": 2}]}]})", "curves[0].keys[0].time"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].method"},
        {R"({"length": 1, "events": [{"time": 1.5, "method": "InvokeEvent"}]})", "events[0].time"},
    };
    for (const auto& c : cases) {
        // A new sink for each case starts empty, which lets the count below be exactly one.
        engine::CaptureLogSink log;
        EXPECT_EQ(AnimationClip::FromText(c.data, "bad_clip"), nullptr) << c.data;
        ASSERT_EQ(log.Entries().size(), 1u) << c.data;
        EXPECT_NE(log.Entries()[0].message.find("\"bad_clip\""), std::string::npos) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find(c.field), std::string::npos) << log.Entries()[0].message;
    }
    // JSON cannot spell NaN; a huge number overflows to infinity in float and is refused.
    engine::CaptureLogSink log;
    EXPECT_EQ(AnimationClip::FromText(R"({"length": 1e60})", "bad_clip"), nullptr);
}

TEST(AnimationAngles, EulerAnglesRoundTripAndLerpTheShortWay) {
    for (const engine::Vector3 e : {engine::Vector3{0, 0, 0}, engine::Vector3{10, 20, 30}, engine::Vector3{-45, 170, -100},
                                    engine::Vector3{80, -30, 5}}) {
        // Many angle triples describe one rotation, and the comparison is plain, not modulo 360.
        // The samples therefore keep x between -90 and 90 and y and z between -180 and 180, and
        // -45 must come back as -45, not 315.
        const auto back = anim::EulerAngles(engine::Quaternion::Euler(e));
        EXPECT_NEAR(back.x, e.x, 1e-2f);
        EXPECT_NEAR(back.y, e.y, 1e-2f);
        EXPECT_NEAR(back.z, e.z, 1e-2f);
    }
    struct Case {
        float a, b, t, expected;
    };
    // From 170 to -170 the raw difference of -340 becomes +20, so half way is 180. The result is
    // not wrapped afterwards: 350 to 10 gives 360, not 0.
    for (const auto& c : std::vector<Case>{{170, -170, 0.5f, 180}, {-170, 170, 0.5f, -180}, {10, 50, 0.25f, 20},
                                           {350, 10, 0.5f, 360}, {0, 90, 1.0f, 90}}) {
        EXPECT_NEAR(anim::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " " << c.b;
    }
}

}  // namespace
