// Keyframe curves and colour gradients: values at and between keys, outside the keys, and
// reading both from JSON through the record layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/curves/Gradient.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"

namespace curvestest {

using engine::Color;
using kq::lib::curves::AnimationCurve;
using kq::lib::curves::Gradient;
using kq::lib::curves::GradientAlphaKey;
using kq::lib::curves::GradientColorKey;
using kq::lib::curves::GradientMode;
using kq::lib::curves::Keyframe;
using kq::lib::serialization::JsonRecord;

// One row of the table below; the name is printed on failure, and the curve is held by value so
// that rows can mix shared and one-off curves.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};

// Expected values worked out by hand from the cubic Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
TEST(AnimationCurve, EvaluatesKeysSegmentsWithTangentsAndHoldsOutside) {
    // Each key is written as time, value, arriving slope, leaving slope. With both slopes zero
    // only h01 counts: at s = 0.25 it gives -0.03125 + 0.1875 = 0.15625.
    const AnimationCurve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The leaving slope adds h10 times 2: 0.125 * 2 on top of 0.5 in the middle, and 0.140625 * 2
    // = 0.28125 a quarter in.
    const AnimationCurve steepStart({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Only the first segment has a slope, so a mix-up of segments shows. The second runs from 10
    // at time 1 to 0 at time 3; t = 1.5 is s = 0.25 there, giving 10 * (1 - 0.15625) = 8.4375.
    const AnimationCurve threeKeys({{0.0f, 0.0f, 0.0f, 10.0f}, {1.0f, 10.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f, 0.0f}});
    // A segment two units long, so the slope term must be multiplied by 2: 1 - 0.125 * 2 * 4 = 0.
    // Without that factor the middle would come out as 0.5.
    const AnimationCurve arrivingSlope({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f, 0.0f}});
    // Linear takes start time, start value, end time, end value. From 2 at time 0 to 10 at time 4
    // the slope is 2, hence 4 at t = 1.
    const std::vector<CurveCase> cases = {
        {"line at start key", AnimationCurve::Linear(0, 2, 4, 10), 0.0f, 2.0f},
        {"line between keys", AnimationCurve::Linear(0, 2, 4, 10), 1.0f, 4.0f},
        {"line at end key", AnimationCurve::Linear(0, 2, 4, 10), 4.0f, 10.0f},
        {"line before keys", AnimationCurve::Linear(0, 2, 4, 10), -3.0f, 2.0f},
        {"line after keys", AnimationCurve::Linear(0, 2, 4, 10), 9.0f, 10.0f},
        {"flat tangents, middle", flat, 0.5f, 0.5f},
        {"flat tangents, quarter (smoothstep)", flat, 0.25f, 0.15625f},
        {"leaving slope 2, middle", steepStart, 0.5f, 0.75f},
        {"leaving slope 2, quarter", steepStart, 0.25f, 0.15625f + 0.28125f},
        {"second segment of three keys", threeKeys, 2.0f, 5.0f},
        {"second segment, a quarter in", threeKeys, 1.5f, 8.4375f},
        {"first segment uses its own out tangent", threeKeys, 0.5f, 0.5f * 10.0f + 0.125f * 10.0f},
        {"arriving slope scaled by the segment's length", arrivingSlope, 1.0f, 0.5f * 2.0f - 0.125f * 2.0f * 4.0f},
        {"single key everywhere", AnimationCurve::Constant(3.5f), 100.0f, 3.5f},
        {"no keys", AnimationCurve{}, 0.5f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, KeysGivenOutOfOrderAreSortedByTime) {
    // Once sorted, the keys form the line from (0, 0) to (2, 4) with slope 2 at both ends, where
    // the two tangent terms cancel in the middle and leave 2.
    const AnimationCurve curve({{2.0f, 4.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 2.0f, 2.0f}});
    EXPECT_FLOAT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 2.0f, 1e-5f);
    // Before the keys the earliest key's value holds, 0, and not the 4 of the key that was given
    // first.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
}

TEST(AnimationCurve, ReadsFromJsonSortsKeysAndDefaultsMissingMembers) {
    // The keys come in reverse order, most tangents are left out, and the unknown member "extra"
    // must not make the read fail.
    const auto curve = JsonRecord::FromJson<AnimationCurve>(
        R"({"keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 2}], "extra": true})");
    ASSERT_TRUE(curve.has_value());
    ASSERT_EQ(curve->Keys().size(), 2u);
    // Index 1 is the key written first in the text, moved behind the other by the sort; its
    // tangent was not given.
    EXPECT_FLOAT_EQ(curve->Keys()[1].inTangent, 0.0f);
    // The same shape as steepStart above: 0.5 + 0.125 * 2.
    EXPECT_NEAR(curve->Evaluate(0.5f), 0.75f, 1e-5f);

    const AnimationCurve written = AnimationCurve::Linear(0, 1, 2, 3);
    // The read gives an optional, and an empty one does not equal a curve, so a failed read fails
    // here too.
    EXPECT_EQ(JsonRecord::FromJson<AnimationCurve>(JsonRecord::ToJson(written)), written);
}

TEST(AnimationCurve, BadJsonGivesALoggedErrorAndNoCurve) {
    // Created before the reads so that it is in place when the error is logged.
    engine::CaptureLogSink log;
    EXPECT_FALSE(JsonRecord::FromJson<AnimationCurve>(R"({"keys": [{"time": "soon"}]})").has_value());
    // The message has to give the path down to the bad value, with the element's index.
    EXPECT_TRUE(log.Contains("keys[0].time", engine::LogLevel::Error));
    EXPECT_FALSE(JsonRecord::FromJson<AnimationCurve>(R"([1, 2])").has_value());
}

// The default curve is a constant 7 because a curve without keys evaluates to 0, so a kept default
// and a cleared curve can be told apart.
struct Holder {
    AnimationCurve curve = AnimationCurve::Constant(7.0f);
    Gradient gradient;
};
// Makes the two members readable by the record layer under their own names.
QB_JSON_RECORD(Holder, curve, gradient)

TEST(AnimationCurve, AMissingOrNullMemberOfARecordKeepsOrClearsTheCurve) {
    // The curve is present here but lacks its "keys", and the gradient is absent altogether;
    // neither fails the read.
    const auto kept = JsonRecord::FromJson<Holder>(R"({"curve": {}})");
    ASSERT_TRUE(kept.has_value());
    EXPECT_FLOAT_EQ(kept->curve.Evaluate(0.0f), 7.0f);
    // An explicit null is not treated like an absent member: it replaces the default 7 with a
    // curve that has no keys.
    const auto cleared = JsonRecord::FromJson<Holder>(R"({"curve": null})");
    ASSERT_TRUE(cleared.has_value());
    EXPECT_TRUE(cleared->curve.Keys().empty());
}

// Compares channel by channel with a tolerance, since blended values are rarely exact floats. The
// checks do not stop at the first mismatch, so one failure shows each wrong channel.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST(Gradient, BlendsColourAndAlphaKeysEachOnTheirOwnTimes) {
    // Colour keys lie at 0, 0.5 and 1, alpha keys at 0 and 0.8. At t = 0.25 the colour is halfway
    // from red to blue, while alpha is 1 - 0.25 / 0.8 = 0.6875.
    const Gradient gradient({{Color::Red(), 0.0f}, {{0, 0, 1, 1}, 0.5f}, {Color::Green(), 1.0f}},
                            {{1.0f, 0.0f}, {0.0f, 0.8f}});
    struct Case {
        float t;
        Color expected;
    };
    const std::vector<Case> cases = {
        {-1.0f, {1, 0, 0, 1}},         // held before the first keys
        {0.0f, {1, 0, 0, 1}},
        {0.25f, {0.5f, 0, 0.5f, 0.6875f}},
        {0.5f, {0, 0, 1, 0.375f}},
        {0.75f, {0, 0.5f, 0.5f, 0.0625f}},
        {0.9f, {0, 0.8f, 0.2f, 0.0f}},  // alpha already held past its last key
        {2.0f, {0, 1, 0, 0}},
    };
    for (const auto& c : cases) ExpectColor(gradient.Evaluate(c.t), c.expected, "t=" + std::to_string(c.t));
}

TEST(Gradient, FixedModeTakesTheLaterKeyAndEmptyGradientIsOpaqueWhite) {
    // In fixed mode nothing is mixed: 0.3 lies between 0.2 and 0.6 and takes the green of the key
    // at 0.6. The single alpha key gives 0.5 at each time.
    const Gradient fixed({{Color::Red(), 0.2f}, {Color::Green(), 0.6f}}, {{0.5f, 0.5f}}, GradientMode::Fixed);
    ExpectColor(fixed.Evaluate(0.1f), {1, 0, 0, 0.5f}, "before the keys");
    ExpectColor(fixed.Evaluate(0.3f), {0, 1, 0, 0.5f}, "between the keys");
    ExpectColor(fixed.Evaluate(0.9f), {0, 1, 0, 0.5f}, "after the keys");
    ExpectColor(Gradient{}.Evaluate(0.4f), Color::White(), "no keys");
}

TEST(Gradient, ReadsFromJsonAndWritesBack) {
    // The colour keys are out of order and have no "a", and "mode" is missing, so this covers
    // sorting and defaults as well.
    const auto gradient = JsonRecord::FromJson<Gradient>(R"({
        "colorKeys": [{"color": {"r": 0, "g": 0, "b": 1}, "time": 1}, {"color": {"r": 1, "g": 0, "b": 0}, "time": 0}],
        "alphaKeys": [{"alpha": 0.5, "time": 0}]})");
    ASSERT_TRUE(gradient.has_value());
    EXPECT_EQ(gradient->Mode(), GradientMode::Blend);
    ExpectColor(gradient->Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f}, "read gradient");
    // Both sides are optionals, and two empty ones would compare equal; the assertion above rules
    // that out.
    EXPECT_EQ(JsonRecord::FromJson<Gradient>(JsonRecord::ToJson(*gradient)), gradient);

    engine::CaptureLogSink log;
    // A mode number that is not accepted refuses the whole gradient instead of falling back to
    // Blend.
    EXPECT_FALSE(JsonRecord::FromJson<Gradient>(R"({"mode": 5})").has_value());
    EXPECT_FALSE(JsonRecord::FromJson<Gradient>(R"({"alphaKeys": [{"alpha": "full"}]})").has_value());
    EXPECT_TRUE(log.Contains("alphaKeys[0].alpha", engine::LogLevel::Error));
}

}  // namespace curvestest
