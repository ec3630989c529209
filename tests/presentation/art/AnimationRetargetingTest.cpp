// Retargeting on a small rig: an animator whose override controller replaces two of the source
// skeleton's clips by clips made for this rig, and a destination skeleton under the object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorOverrideController.hpp"
#include "presentation/art/AnimationRetargeting.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::AnimationRetargetingAsset;
using kq::art::AnimationRetargetingRuntime;
using Method = AnimationRetargetingAsset::TransRetargetOptions;

// The text gives a clip a name, a length and looping but no curves, so playing one leaves the
// bones where a test put them. That lets the tests work out expected positions from the values
// passed to Make.
std::shared_ptr<const anim::AnimationClip> Clip(const std::string& name) {
    return anim::AnimationClip::FromText(R"({ "name": ")" + name + R"(", "length": 1.0, "loop": true })");
}

class AnimationRetargetingTest : public RigFixture {
protected:
    // Source clips and the replacements made for this rig (Idle's pair has none).
    std::shared_ptr<const anim::AnimationClip> walk = Clip("Src_Walk"), idle = Clip("Src_Idle"),
                                                wave = Clip("Src_Wave"), jump = Clip("Src_Jump");
    // The mixed case of "Rig_JUMP" matters: the runtime's clips2Override is expected to hold the
    // names in lower case, as "rig_jump".
    std::shared_ptr<const anim::AnimationClip> rigWave = Clip("Rig_Wave"), rigJump = Clip("Rig_JUMP");
    std::shared_ptr<const anim::AnimatorController> base;

    // The controller names its clips as text, and the callback turns each name into the fixture's
    // own clip object. Handing out those same objects matters because a later test compares the
    // playing clip by pointer. The state "still" has no clip, for the case where there is nothing
    // to weigh.
    void SetUp() override {
        RigFixture::SetUp();
        base = anim::AnimatorController::FromText(R"({ "layers": [ { "name": "Base Layer", "defaultState": "walk",
            "states": [ { "name": "walk", "clip": "Src_Walk" }, { "name": "idle", "clip": "Src_Idle" },
                        { "name": "wave", "clip": "Src_Wave" }, { "name": "jump", "clip": "Src_Jump" },
                        { "name": "still" } ] } ] })",
                                                  [this](const std::string& name) -> std::shared_ptr<const anim::AnimationClip> {
                                                      for (const auto& c : {walk, idle, wave, jump}) {
                                                          if (c->Name() == name) return c;
                                                      }
                                                      return nullptr;
                                                  });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use base
        // without checking it again.
        ASSERT_NE(base, nullptr);
    }

    // A pair with a null replacement leaves the source clip in place, so idle goes on playing
    // Src_Idle. The order of the pairs shows up in clips2Override, where wave comes before jump.
    std::shared_ptr<const anim::AnimatorController> Overridden() const {
        return anim::AnimatorOverrideController::Create(base, {{wave, rigWave}, {idle, nullptr}, {jump, rigJump}});
    }

    // "Rig" holding the animator, its skeleton "Skeleton" > ("Hips" > "Spine", "Leg" (inactive)),
    // and a decoy "Other" > "Hips"; the runtime on Rig with the asset.
    AnimationRetargetingRuntime& Build(std::shared_ptr<const AnimationRetargetingAsset> asset,
                                       std::shared_ptr<const anim::AnimatorController> controller) {
        // Clearing first lets a test call Build several times. Finish with one runtime before the
        // next call, since its objects belong to the scene that is cleared here.
        ClearScene();
        engine::Transform& rig = Make("Rig", {0, 0, 0});
        rig.GetGameObject().AddComponent<anim::AnimatorComponent>(std::move(controller));
        // The decoy's "Hips" is created before the real one. A lookup by bone name across the
        // whole rig would meet it first, so the bones have to be gathered from below the
        // destination object.
        Make("Hips", {0, 0, 0}, &Make("Other", {0, 0, 0}, &rig));
        engine::Transform& skeleton = Make("Skeleton", {0, 0, 0}, &rig);
        engine::Transform& hips = Make("Hips", {0, 1, 0}, &skeleton);
        Make("Spine", {0, 0.5f, 0}, &hips);
        // An inactive bone still has to be listed, otherwise the indices of the runtime's bones
        // would no longer line up with the asset's arrays.
        Make("Leg", {0.2f, -0.5f, 0}, &skeleton).GetGameObject().SetActive(false);
        rig.GetGameObject().SetActive(false);  // the asset is set before it wakes, as a template does
        auto& runtime = rig.GetGameObject().AddComponent<AnimationRetargetingRuntime>();
        runtime.retargetAsset = std::move(asset);
        rig.GetGameObject().SetActive(true);
        return runtime;
    }

    // Every array has one entry per bone, in the depth-first order of the runtime's bones list, so
    // the count must match the number of transforms from Dest downwards. The source bind position
    // is (0, 2, 0) and this rig's is (0, 1, 0), which agrees with the scale of 0.5. The deltas are
    // neutral, so a test sets just the values it is about.
    static std::shared_ptr<AnimationRetargetingAsset> Asset(std::size_t bones) {
        auto asset = std::make_shared<AnimationRetargetingAsset>();
        asset->Dest = "Skeleton";
        asset->srcBindPosePositions.assign(bones, {0, 2, 0});
        asset->destBindPosePositions.assign(bones, {0, 1, 0});
        asset->transRetargetingMethod.assign(bones, Method::animation);
        asset->scaleDeltas.assign(bones, 0.5f);  // this rig's bones are half as long
        asset->PositionDeltas.assign(bones, {0, 0, 0});
        asset->RotationDeltas.assign(bones, Quaternion::Identity());
        return asset;
    }
};

TEST_F(AnimationRetargetingTest, TheAssetBakesAndClearsItsDeltas) {
    auto asset = Asset(2);
    // The delta arrays already hold two entries here, so being baked is a state of its own and is
    // not derived from the arrays being filled.
    EXPECT_FALSE(asset->IsBaked());
    asset->Bake();
    EXPECT_TRUE(asset->IsBaked());
    asset->Clear();
    EXPECT_FALSE(asset->IsBaked());
    EXPECT_TRUE(asset->PositionDeltas.empty());
    EXPECT_TRUE(asset->RotationDeltas.empty());
    EXPECT_EQ(asset->scaleDeltas.size(), 2u) << "the other bake data stays";

    // Data stores the methods as numbers: 4 must read as bindDelta, while 7 matches no method and
    // makes the whole read fail. Components left out of a vector read as 0, so { "x": 1 } becomes
    // (1, 0, 0).
    AnimationRetargetingAsset read;
    ASSERT_TRUE(AnimationRetargetingAsset::Read(nlohmann::json::parse(R"({ "Dest": "Skeleton", "isBaked": true,
        "transRetargetingMethod": [4, 2], "PositionDeltas": [ { "x": 1 } ], "RotationDeltas": [ { "w": 1 } ] })"), read));
    EXPECT_EQ(read.Dest, "Skeleton");
    EXPECT_TRUE(read.IsBaked());
    ASSERT_EQ(read.transRetargetingMethod.size(), 2u);
    EXPECT_EQ(read.transRetargetingMethod[0], Method::bindDelta);
    EXPECT_EQ(read.PositionDeltas[0], Vector3(1, 0, 0));
    EXPECT_FALSE(AnimationRetargetingAsset::Read(nlohmann::json::parse(R"({ "transRetargetingMethod": [7] })"), read))
        << "a method that does not exist";
}

TEST_F(AnimationRetargetingTest, ListsTheDestinationsBonesDepthFirstAndTheReplacementClips) {
    AnimationRetargetingRuntime& runtime = Build(Asset(4), Overridden());
    ASSERT_EQ(runtime.bones.size(), 4u);
    const char* order[] = {"Skeleton", "Hips", "Spine", "Leg"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(runtime.bones[i]->GetGameObject().Name(), order[i]) << i;
    ASSERT_NE(runtime.animOverrideController, nullptr);
    // Idle's pair has no replacement and adds no entry, so three pairs give two names.
    EXPECT_EQ(runtime.clips2Override, (std::vector<std::string>{"rig_wave", "rig_jump"}));

    // This call clears the scene that held the first runtime, which is why all checks on that one
    // come before it.
    AnimationRetargetingRuntime& plain = Build(Asset(4), base);
    EXPECT_EQ(plain.animOverrideController, nullptr);
    EXPECT_TRUE(plain.clips2Override.empty());
    auto elsewhere = Asset(1);
    elsewhere->Dest = "Missing";
    EXPECT_TRUE(Build(elsewhere, base).bones.empty()) << "no child of the destination's name";
}

TEST_F(AnimationRetargetingTest, TheOverrideControllerPlaysTheReplacementsAndItsClipInfosNameThem) {
    AnimationRetargetingRuntime& runtime = Build(Asset(4), Overridden());
    anim::Animator& animator = *runtime.animator;
    struct Case {
        const char* state;
        const anim::AnimationClip* playing;
    };
    const Case cases[] = {{"walk", walk.get()}, {"wave", rigWave.get()}, {"idle", idle.get()}, {"jump", rigJump.get()}};
    for (const Case& c : cases) {
        // The clip info is read after an update, so it describes the state just asked for. The
        // comparison is by pointer, which tells a replacement from its source clip whatever their
        // names are.
        animator.Play(c.state);
        animator.Update(0.1f);
        const auto info = animator.GetCurrentAnimatorClipInfo(0);
        ASSERT_TRUE(info.has_value()) << c.state;
        EXPECT_EQ(info->Clip, c.playing) << c.state;
    }
    EXPECT_EQ(anim::AnimatorOverrideController::Create(nullptr, {}), nullptr);
}

TEST_F(AnimationRetargetingTest, TheWeightIsTheShareOfThisRigsClipsInThePose) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;  // null: no cross-fade
        float expected;
    };
    // Cross-fades of 1 s (the clips' length), half way through.
    const Case cases[] = {
        {"this rig's clip alone", "wave", nullptr, 1.0f},
        {"a source clip alone", "walk", nullptr, 0.0f},
        {"a pair without a replacement is a source clip", "idle", nullptr, 0.0f},
        {"from a source clip to this rig's: the next clip's weight", "walk", "wave", 0.5f},
        {"from this rig's clip to a source clip: the current clip's weight", "jump", "walk", 0.5f},
        {"between two of this rig's clips", "wave", "jump", 1.0f},
        {"between two source clips", "walk", "idle", 0.0f},
    };
    // A fresh rig for each case keeps a cross-fade that is still running from leaking into the
    // next one.
    for (const Case& c : cases) {
        AnimationRetargetingRuntime& runtime = Build(Asset(4), Overridden());
        anim::Animator& animator = *runtime.animator;
        animator.Play(c.from);
        animator.Update(0.1f);
        if (c.to != nullptr) {
            // The duration is a fraction of the clip's length, and with clips of 1 s it equals
            // seconds. The update of 0.5 then stops half way: walk to wave gives the incoming rig
            // clip 0.5, and jump to walk leaves the outgoing rig clip 1 - 0.5 = 0.5.
            ASSERT_TRUE(animator.CrossFade(c.to, 1.0f)) << c.what;
            animator.Update(0.5f);
        }
        // No real weight is negative, so a call that failed to write the field could not pass by
        // leaving an old value behind.
        runtime.scaledAnimationWeight = -1.0f;
        runtime.SetAnimationWeight();
        EXPECT_NEAR(runtime.scaledAnimationWeight, c.expected, 0.02f) << c.what;
    }
    // A state without a clip keeps the last weight.
    AnimationRetargetingRuntime& runtime = Build(Asset(4), Overridden());
    runtime.animator->Play("wave");
    runtime.animator->Update(0.1f);
    runtime.SetAnimationWeight();
    // The weight is 1 from "wave" at this point. Keeping that value is distinguishable from
    // falling back to 0, which a source clip would give.
    runtime.animator->Play("still");
    runtime.animator->Update(0.1f);
    runtime.SetAnimationWeight();
    EXPECT_EQ(runtime.scaledAnimationWeight, 1.0f);
}

TEST_F(AnimationRetargetingTest, EachPositionMethodMovesASourceAnimatedBoneOnTheFirstFrameWithoutNaN) {
    // The Spine bone (animated at (0, 0.5, 0)) under a source clip (weight 0): the target
    // replaces it. On the first frame both blend weights are still 0, so the compensation's
    // blended length is 0: it must count as no compensation, not as a division by zero.
    struct Case {
        Method method;
        Vector3 expected;
    };
    const Case cases[] = {
        {Method::skeleton, {0, 1, 0}},               // the destination's bind position
        {Method::animation, {0, 0.5f, 0}},            // as animated
        {Method::scaled, {0.3f, 0.25f, 0}},           // (0, 0.5, 0) x 0.5, plus the hip adjustment
        {Method::relative, {0, 0.25f, 0}},            // ((0, 0.5) - (0, 2)) x 0.5 + (0, 1)
        {Method::bindDelta, {0.1f, 0.5f, 0.2f}},      // + the position delta
    };
    for (const Case& c : cases) {
        auto asset = Asset(1);
        // The destination itself is the first bone of the list, so naming the childless Spine
        // gives exactly one bone, to match the one-entry asset.
        asset->Dest = "Spine";
        asset->transRetargetingMethod[0] = c.method;
        asset->PositionDeltas[0] = {0.1f, 0, 0.2f};
        ClearScene();
        engine::Transform& rig = Make("Rig", {0, 0, 0});
        rig.GetGameObject().AddComponent<anim::AnimatorComponent>(Overridden());
        engine::Transform& spine = Make("Spine", {0, 0.5f, 0}, &rig);
        rig.GetGameObject().SetActive(false);
        auto& runtime = rig.GetGameObject().AddComponent<AnimationRetargetingRuntime>();
        runtime.retargetAsset = asset;
        // The adjustment and the position delta are set for every method, yet each shows in just
        // one expected result: x = 0.3 for scaled, and (0.1, 0, 0.2) on top of the animated
        // position for bindDelta. A method that picked up the wrong term would miss its value.
        runtime.m_HipScaleAdjustment = {0.3f, 0, 0};
        rig.GetGameObject().SetActive(true);
        runtime.animator->Play("walk");
        // LateUpdate is called directly, with no frame run before it, so this really is the
        // runtime's first pass and its blend weights have had no chance to grow.
        runtime.LateUpdate();
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_EQ(runtime.currentCompensation, 1.0f);
        // This check is fatal so that a NaN stops the test here, before the comparison below
        // reports it less clearly.
        ASSERT_TRUE(IsFinite(spine.LocalPosition()));
        ExpectNear(spine.LocalPosition(), c.expected);
    }
}

TEST_F(AnimationRetargetingTest, ABoneOfNoLengthOrAnInfiniteTargetNeverGetsANonFinitePosition) {
    auto asset = Asset(4);
    asset->destBindPosePositions[0] = {0, 0, 0};  // the skeleton's root sits at the origin in both
    asset->srcBindPosePositions[0] = {0, 0, 0};
    asset->transRetargetingMethod.assign(4, Method::skeleton);
    asset->transRetargetingMethod[2] = Method::scaled;
    // Scaling the Spine's (0, 0.5, 0) by infinity gives an infinite y, and 0 times infinity gives
    // NaN for x and z. The bone must then keep its animated position.
    asset->scaleDeltas[2] = std::numeric_limits<float>::infinity();
    AnimationRetargetingRuntime& runtime = Build(asset, Overridden());
    runtime.animator->Play("walk");
    // Several passes are needed because the runtime carries blend weights over from frame to
    // frame, so a bad value could first appear after the first pass.
    for (int frame = 0; frame < 3; ++frame) {
        runtime.LateUpdate();
        for (const auto& bone : runtime.bones) {
            EXPECT_TRUE(IsFinite(bone->LocalPosition())) << bone->GetGameObject().Name() << " frame " << frame;
        }
    }
    ExpectNear(runtime.bones[2]->LocalPosition(), {0, 0.5f, 0});  // the infinite target is refused
    ExpectNear(runtime.bones[1]->LocalPosition(), {0, 1, 0});
}

TEST_F(AnimationRetargetingTest, ThisRigsClipPlayingAloneLeavesThePoseAsAnimated) {
    auto asset = Asset(4);
    // Each bone gets a different method, in list order: Skeleton, Hips, Spine, Leg. With the large
    // deltas below, correction leaking in at weight 1 would visibly move or turn a bone.
    asset->transRetargetingMethod = {Method::skeleton, Method::relative, Method::scaled, Method::bindDelta};
    asset->PositionDeltas.assign(4, {0.3f, 0.3f, 0.3f});
    asset->RotationDeltas.assign(4, Quaternion::Euler({0, 0, 40}));
    AnimationRetargetingRuntime& runtime = Build(asset, Overridden());
    runtime.animator->Play("wave");
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    for (const auto& bone : runtime.bones) {
        bone->SetLocalRotation(Quaternion::Euler({10, 20, 0}));
        positions.push_back(bone->LocalPosition());
        rotations.push_back(bone->LocalRotation());
    }
    // Here the frame loop drives the animator and the runtime's late update together, unlike the
    // tests that call LateUpdate themselves.
    for (int frame = 0; frame < 3; ++frame) loop.RunFrame();
    EXPECT_EQ(runtime.scaledAnimationWeight, 1.0f);
    for (std::size_t i = 0; i < runtime.bones.size(); ++i) {
        SCOPED_TRACE(runtime.bones[i]->GetGameObject().Name());
        ExpectNear(runtime.bones[i]->LocalPosition(), positions[i]);
        ExpectSameRotation(runtime.bones[i]->LocalRotation(), rotations[i]);
    }
    // A source clip: the rotation deltas apply.
    runtime.animator->Play("walk");
    // One frame is enough to drop the weight from 1 to 0. The delta is multiplied on the right of
    // the animated rotation, so its 40 degrees turn about the bone's own axes; swapping the
    // factors would give a different result, since the animated rotation is not about z.
    loop.RunFrame();
    EXPECT_EQ(runtime.scaledAnimationWeight, 0.0f);
    ExpectSameRotation(runtime.bones[1]->LocalRotation(), rotations[1] * Quaternion::Euler({0, 0, 40}));
}

}  // namespace
}  // namespace arttest
