/*
 * Tests how animation clips are written into material blocks and completed, how bad clip values
 * are replaced, and how animator state behaviours get their fields, services and random numbers.
 * The clip tests share a fixture whose frame loop is advanced by hand, so a completion shows up as
 * a string in a local log after a counted number of frames. The animator tests parse a controller
 * from JSON text, attach or create its behaviours, and step the animator into the state under test
 * before reading a parameter or the signals heard. Random draws are checked by seeding generators
 * and comparing their sequences, which makes the number of draws matter as well as their values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/animation/StateMachineBehaviours.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/scene/AnimationExtensions.hpp"
#include "presentation/scene/AnimatorStateBehaviours.hpp"
#include "presentation/scene/EscortAnimationParameters.hpp"
#include "tests/level/FixedGrulkSelection.hpp"

namespace {

using kq::qb::bubbleshooter::Clip;
using kq::qb::bubbleshooter::animation::Extensions;
using kq::lib::utils::ShaderUtils;

class SetupAnimationClipTest : public ::testing::Test {
protected:
    // Declared before the tween manager, which takes it in its constructor: members are built in
    // declaration order and destroyed in reverse, so the loop outlives its user.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};

    static Clip MakeClip(std::string data, float duration, float speed = 1.0f) {
        Clip clip;
        clip.data = std::move(data);
        clip.duration = duration;
        clip.speed = speed;
        return clip;
    }
    // Converts seconds to frames at 60 per second. Rounding matters because a product such as
    // 0.45f * 60 may land just below 27, and plain truncation would then lose a frame.
    void RunSeconds(float seconds) { loop.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST_F(SetupAnimationClipTest, WritesTheClipIntoTheBlockFromTheShaderTimeNow) {
    // The second component, 4.0, is the time the clip offset is measured from; the offset
    // assertions below depend on it.
    render::ShaderGlobals::SetGlobalVector(render::Shader::PropertyToID("_Time"), {0.25f, 4.0f, 8.0f, 16.0f});
    render::MaterialPropertyBlock block;
    Clip clip = MakeClip("pop_data", 0.5f, 2.0f);
    clip.loop = false;
    Extensions::SetupAnimationClip(block, clip);
    EXPECT_EQ(block.GetTexture(ShaderUtils::AnimDataPropertyId()), "pop_data");
    EXPECT_EQ(block.GetFloat(ShaderUtils::AnimSpeedPropertyId()), 2.0f);
    EXPECT_EQ(block.GetFloat(ShaderUtils::AnimOffsetPropertyId()), 4.0f);  // no random start: offset 0 + time
    EXPECT_EQ(block.GetFloat(ShaderUtils::LoopAnimPropertyId()), 0.0f);
    clip.loop = true;
    clip.randomizeStartupOffset = true;
    std::set<float> offsets;
    // Each setup draws a new start offset between 0 and the clip's duration of 0.5. Subtracting
    // the time of 4.0 leaves just the random part, and more than one distinct value among eight
    // draws shows that it varies.
    for (int i = 0; i < 8; ++i) {
        Extensions::SetupAnimationClip(block, clip);
        const float offset = *block.GetFloat(ShaderUtils::AnimOffsetPropertyId()) - 4.0f;
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(offset, 0.5f);
        offsets.insert(offset);
    }
    EXPECT_GT(offsets.size(), 1u);  // out of phase
    EXPECT_EQ(block.GetFloat(ShaderUtils::LoopAnimPropertyId()), 1.0f);
}

// Runs one table of interruptions against a 1 second clip. The whole log is compared, so a
// replaced completion that still fired would fail the case just as a missing one would.
TEST_F(SetupAnimationClipTest, OnlyTheLatestSetupOfABlockCompletes) {
    struct Case {
        const char* name;
        // What happens to the block between the first setup (1 s) and its completion.
        std::function<void(render::MaterialPropertyBlock&, std::vector<std::string>&)> meanwhile;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"left alone", [](auto&, auto&) {}, {"first"}},
        {"another clip", [](auto& b, auto& log) {
             // Due at 0.25 + 0.5 = 0.75 s, ahead of the 1 s at which the first clip would have
             // completed.
             Extensions::SetupAnimationClip(b, MakeClip("other", 0.5f), [&log] { log.push_back("second"); });
         }, {"second"}},
        // The same clip again (a state replaying it, a view reused for the next entity): the
        // texture alone cannot tell the two apart.
        {"the same clip again", [](auto& b, auto& log) {
             // Restarts the full second from 0.25 s, so this completion is due at 1.25 s and the
             // first one must stay silent at 1 s.
             Extensions::SetupAnimationClip(b, MakeClip("damage", 1.0f), [&log] { log.push_back("again"); });
         }, {"again"}},
        {"cleared", [](auto& b, auto&) { b.Clear(); }, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        render::MaterialPropertyBlock block;
        Extensions::SetupAnimationClip(block, MakeClip("damage", 1.0f), [&log] { log.push_back("first"); });
        // 15 of the first clip's 60 frames, so its completion is still pending when the block is
        // changed.
        RunSeconds(0.25f);
        c.meanwhile(block, log);
        // Reaches 2.25 s in total, past the latest completion in the table at 1.25 s, so an empty
        // log means cancelled and not merely late.
        RunSeconds(2.0f);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(SetupAnimationClipTest, CompletesAfterDurationOverSpeedAndNeverForAGoneBlock) {
    std::vector<std::string> log;
    auto block = std::make_unique<render::MaterialPropertyBlock>();
    Extensions::SetupAnimationClip(*block, MakeClip("a", 1.0f, 2.0f), [&log] { log.push_back("fast"); });
    // A 1 second clip at speed 2 is due after 0.5 s, or 30 frames. This stops at frame 27 and the
    // next run ends at frame 33, which brackets the completion.
    RunSeconds(0.45f);
    EXPECT_TRUE(log.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"fast"}));
    // A copy given to a renderer does not carry the original's pending completion.
    Extensions::SetupAnimationClip(*block, MakeClip("b", 0.5f), [&log] { log.push_back("gone"); });
    // Copied while the completion of "b" is pending, then the original is destroyed. Running 1 s,
    // twice the clip's duration, shows that neither the dead block nor its copy triggers the
    // callback.
    render::MaterialPropertyBlock copy = *block;
    block.reset();
    RunSeconds(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"fast"}));
    // A bad speed that escaped validation still completes, as at speed 1.
    Extensions::SetupAnimationClip(copy, MakeClip("c", 0.5f, 0.0f), [&log] { log.push_back("unvalidated"); });
    // Speed 0 would make duration over speed infinite. Treated as speed 1, the clip ends after 0.5
    // s, inside these 36 frames.
    RunSeconds(0.6f);
    EXPECT_EQ(log.back(), "unvalidated");
}

// Validation changes the clip in place: an unusable speed or duration becomes 1, the result is
// false, and one log entry is written per replaced field. A duration of 0 is accepted, while a
// speed of 0 is not.
TEST(ClipValidation, ReplacesSpeedsAndDurationsThatWouldNeverCompleteAndNamesThem) {
    struct Case {
        float speed, duration;
        bool valid;
        float speedAfter, durationAfter;
        std::vector<std::string> fields;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {1.5f, 2.0f, true, 1.5f, 2.0f, {}},
        {0.0f, 2.0f, false, 1.0f, 2.0f, {"IdleClip.speed"}},
        {-1.0f, 2.0f, false, 1.0f, 2.0f, {"IdleClip.speed"}},
        {nan, inf, false, 1.0f, 1.0f, {"IdleClip.speed", "IdleClip.duration"}},
        {2.0f, -0.5f, false, 2.0f, 1.0f, {"IdleClip.duration"}},
        {2.0f, 0.0f, true, 2.0f, 0.0f, {}},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so the entry count covers this clip's validation alone.
        engine::CaptureLogSink log;
        Clip clip;
        clip.speed = c.speed;
        clip.duration = c.duration;
        EXPECT_EQ(clip.Validate("ColoredBubbleViewConfiguration", "IdleClip"), c.valid);
        EXPECT_EQ(clip.speed, c.speedAfter);
        EXPECT_EQ(clip.duration, c.durationAfter);
        const auto entries = log.Entries();
        // Must stop the test on a mismatch, since the loop below indexes the expected fields by
        // the position of the log entry. It also fixes the order: speed is reported before
        // duration when both are bad.
        ASSERT_EQ(entries.size(), c.fields.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_NE(entries[i].message.find("\"ColoredBubbleViewConfiguration\""), std::string::npos);
            EXPECT_NE(entries[i].message.find(c.fields[i]), std::string::npos) << entries[i].message;
        }
    }
}

// The parameter defaults to 9, a value no case expects, so a result of 0 proves that the
// randomiser wrote it. The "start" state lasts 1 second before the transition into "Idle".
constexpr const char* kIdles = R"({"parameters":[{"name":"RandomStateIndex","type":"Int","default":9}],
  "layers":[{"states":[{"name":"start","length":1}],"stateMachines":[{"name":"Idle","states":[{"name":"idle","length":1}]}],
  "transitions":[{"from":"start","to":"Idle"}]}]})";

// The upper bound excludes the last variation: 4 states give draws of 0 to 2, and 2 states leave
// only 0. Counts of 1, 0 or below also yield 0 instead of an invalid range.
TEST(IdleRandomiser, DrawsFromAllButTheLastVariationAndZeroWithoutChoice) {
    struct Case {
        int states;
        std::set<int> drawn;  // over many entries
    };
    for (const auto& c : std::vector<Case>{{4, {0, 1, 2}}, {2, {0}}, {1, {0}}, {0, {0}}, {-3, {0}}}) {
        // Seeded once per case and kept outside the loop, so the 60 entries continue one
        // repeatable sequence. Reseeding inside the loop would repeat the same draw. The
        // randomisers hold a raw pointer to it, so it has to outlive them.
        kq::lib::SubtractiveRandom random(1234);
        const auto controller = anim::AnimatorController::FromText(kIdles);
        ASSERT_NE(controller, nullptr);
        std::set<int> drawn;
        for (int i = 0; i < 60; ++i) {
            anim::Animator animator(controller);
            auto randomiser = std::make_shared<kq::qb::bubbleshooter::IdleRandomiser>();
            randomiser->ammountOfStates = c.states;
            randomiser->random = &random;
            ASSERT_TRUE(animator.AddBehaviour(0, "Idle", randomiser));
            // The zero step starts the animator in "start"; the following 1 second step uses up
            // that state and enters "Idle", where the draw happens.
            animator.Update(0.0f);
            animator.Update(1.0f);
            drawn.insert(animator.GetInteger(anim::StringToHash("RandomStateIndex")));
        }
        EXPECT_EQ(drawn, c.drawn) << c.states;
    }
}

// The board rules draw their next colours from the shared generator: an idle variation drawn there
// would change the game a simulated player plays. Made in a level's context, the randomiser draws
// from the presentation's own generator; without a context it still works, on the shared one.
TEST(IdleRandomiser, InALevelDrawsFromThePresentationGeneratorNeverTheSharedOne) {
    // The controller text refers to its behaviour by a class string, so the classes are registered
    // before the text is parsed and the behaviours are created.
    kq::qb::bubbleshooter::RegisterAnimatorStateBehaviours();
    const auto controller = anim::AnimatorController::FromText(R"({"parameters":[{"name":"RandomStateIndex","type":"Int"}],
      "layers":[{"states":[{"name":"start","length":1}],"stateMachines":[{"name":"Idle",
        "behaviours":[{"class":"KQ.QB.BubbleShooter.IdleRandomiser","fields":{"ammountOfStates":6}}],
        "states":[{"name":"idle","length":1}]}],"transitions":[{"from":"start","to":"Idle"}]}]})");
    ASSERT_NE(controller, nullptr);
    // Builds a new animator per call, so each call is one entry into "Idle" and should cost one
    // draw. A null container stands for being outside a level.
    const auto enterIdles = [&](di::Container* container) {
        anim::Animator animator(controller);
        animator.CreateBehaviours(container);
        animator.Update(0.0f);
        animator.Update(1.0f);
        return animator.GetInteger(anim::StringToHash("RandomStateIndex"));
    };
    di::Container container;
    kq::qb::bubbleshooter::PresentationRandom presentation{5};
    container.Bind<kq::qb::bubbleshooter::PresentationRandom>().FromInstance(presentation);
    // Stays in step only while each entry makes exactly one draw over the same range; an extra or
    // skipped draw would shift the later comparisons.
    kq::qb::bubbleshooter::PresentationRandom twin{5};  // the same draws, to compare with
    std::set<int> drawn;
    for (int i = 0; i < 30; ++i) {
        // Seeding before the entry and again after it compares the generator's next number with
        // its first one. They match only if entering "Idle" left the shared sequence where it was.
        kq::lib::RandomExtensions::SeedShared(9);
        const int index = enterIdles(&container);
        // With 6 states the exclusive upper bound is 5, so the index runs from 0 to 4.
        EXPECT_EQ(index, twin.Next(0, 5)) << "entry " << i << " did not draw from the presentation generator";
        drawn.insert(index);
        const int next = kq::lib::RandomExtensions::Shared().Next();
        kq::lib::RandomExtensions::SeedShared(9);
        EXPECT_EQ(next, kq::lib::RandomExtensions::Shared().Next()) << "an idle was drawn from the shared generator";
    }
    EXPECT_GT(drawn.size(), 1u);
    // Outside any context: made all the same, drawing from the shared generator.
    kq::lib::RandomExtensions::SeedShared(9);
    const int outside = enterIdles(nullptr);
    EXPECT_GE(outside, 0);
    EXPECT_LE(outside, 4);
    // This is the second number after the seed if the entry drew once. The replay below therefore
    // discards one number before comparing.
    const int after = kq::lib::RandomExtensions::Shared().Next();
    kq::lib::RandomExtensions::SeedShared(9);
    kq::lib::RandomExtensions::Shared().Next();
    EXPECT_EQ(after, kq::lib::RandomExtensions::Shared().Next()) << "outside a level the shared generator is drawn once";
}

TEST(AnimatorStateBehaviours, AreMadeFromTheControllerWithTheirFieldsAndServices) {
    kq::qb::bubbleshooter::RegisterAnimatorStateBehaviours();
    di::Container container;
    di::SignalBus& bus = container.Bus();  // the context's own bus
    bus.DeclareSignal<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>();
    test_support::FixedGrulkSelection selection;
    selection.Select(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(3), std::nullopt);
    container.Bind<kq::qb::bubbleshooter::IGrulkSelectionService>().FromInstance(selection);
    std::vector<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal> heard;
    bus.Subscribe<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>(
        &heard, [&heard](const kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal& s) { heard.push_back(s); });
    // Each of the two behaviours sets a different single field, so the assertions cover both the
    // value read from the text and the default kept for the field left out.
    const auto controller = anim::AnimatorController::FromText(R"({"layers":[{"states":[
      {"name":"talk","length":1,"behaviours":[
        {"class":"KQ.QB.BubbleShooter.AnimatorStatePlayGrulkAnimSoundSignalSender","fields":{"animationVariation":2}},
        {"class":"KQ.QB.BubbleShooter.AnimatorStatePlayGrulkAnimSoundSignalSender","fields":{"grulkAnimationParameters":5}}]}]}]})");
    ASSERT_NE(controller, nullptr);
    anim::Animator animator(controller);
    animator.CreateBehaviours(&container);
    // A zero step is enough to enter "talk", the first state, and both behaviours fire on entry in
    // the order they are listed.
    animator.Update(0.0f);
    // Has to stop the test if a signal is missing, because both elements are indexed below.
    ASSERT_EQ(heard.size(), 2u);
    // The character is not in the controller text; it comes from the selection service bound in
    // the container.
    EXPECT_EQ(heard[0].GrulkCharacter, static_cast<kq::qb::bubbleshooter::GrulkCharacter>(3));
    EXPECT_EQ(heard[0].GrulkAnimationParameters, kq::qb::bubbleshooter::GrulkAnimationParameters::EnterBubbleShooter);
    EXPECT_EQ(heard[0].GrulkAnimationVariationIndex, 2);
    EXPECT_EQ(static_cast<int>(heard[1].GrulkAnimationParameters), 5);
    EXPECT_EQ(heard[1].GrulkAnimationVariationIndex, 0);
}

TEST(EscortAnimationParameters, ComparersAndHashesFollowTheValues) {
    using kq::qb::bubbleshooter::EscortCharacterAnimationParameters;
    using kq::qb::bubbleshooter::EscortCharacterAnimationParametersComparer;
    using kq::qb::bubbleshooter::EscortCharacterAnimationStateTags;
    using kq::qb::bubbleshooter::EscortCharacterAnimationStateTagsComparer;
    const EscortCharacterAnimationParametersComparer comparer;
    EXPECT_TRUE(comparer.Equals(EscortCharacterAnimationParameters::Fail, EscortCharacterAnimationParameters::Fail));
    EXPECT_FALSE(comparer.Equals(EscortCharacterAnimationParameters::Fail, EscortCharacterAnimationParameters::Idle));
    EXPECT_EQ(comparer.GetHashCode(EscortCharacterAnimationParameters::Idle), 2);
    // Builds a table from each tag to the hash of its enumerator's name, which is why the lookups
    // below compare with hashes of the plain strings.
    auto hashes = kq::lib::animation::AnimationUtils::CreateHashes<EscortCharacterAnimationStateTags>(
        EscortCharacterAnimationStateTagsComparer{});
    EXPECT_EQ(hashes.Count(), 3u);
    EXPECT_EQ(hashes[EscortCharacterAnimationStateTags::HighFive], anim::StringToHash("HighFive"));
    EXPECT_EQ(hashes[EscortCharacterAnimationStateTags::Fail], anim::StringToHash("Fail"));
}

}  // namespace
