/*
 * Drives a critter family through rescues and level events on a headless level and checks the
 * mother, the babies, their animator triggers and the flying critter's layers. The fixture builds
 * CritterFamilyParts on the level's buses and scenes, and its Rescue helper runs frames until a
 * flight has landed and its baby has had time to appear. Results are then read from the family,
 * from the recorded sounds and layers, and from the triggers, which Takes clears as it reads. The
 * mother is not made by the fixture: a test that needs her calls CreateMother, or starts the
 * set-up state, before the first rescue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/states/CritterRescueInitializationState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "tests/level/CritterFamilyFixture.hpp"
#include "tests/level/HeadlessFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::rack::BubbleColor;
using kq::lib::utils::LayerUtils;
using kq::qb::bubbleshooter::CritterBabyAnimationParameters;
using kq::qb::bubbleshooter::CritterMotherAnimationParameters;
using kq::qb::bubbleshooter::CritterRescueFamilyManager;
using kq::qb::bubbleshooter::VfxManagerConfiguration;
using Mother = CritterMotherAnimationParameters;
using Baby = CritterBabyAnimationParameters;

using crittertest::Takes;

// HeadlessLevel is a base, so its buses, scenes and loop exist before the critters member that is
// built on them and outlive it.
class CritterFamily : public ::testing::Test, protected headlesstest::HeadlessLevel {
protected:
    // By the time the body subscribes, the critters member has been built and has declared
    // PlayAudioEventSignal on the project bus.
    explicit CritterFamily(int maxBabies = 5) : critters(bus, project, scenes, maxBabies) {
        project.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            this, [this](const kq::lib::audio::PlayAudioEventSignal& e) { sounds.push_back(e.AudioEventId()); });
    }

    // A freed critter of that colour flies from the board to the mother; frames until it landed,
    // and until its baby could have appeared. The view's layer is sampled every frame.
    void Rescue(BubbleColor color) {
        auto& view = scenes.CreateObject("critter");
        view.GetTransform().SetPosition({-1.0f, 4.0f, 0.0f});
        bool finished = false;
        // The samples belong to one flight, so those of an earlier rescue are dropped.
        layers.clear();
        family.AnimateRescueCharacter(view, color, vfx, {-1.0f, 4.0f, 0.0f}, [&] { finished = true; });
        // The layer is sampled before the finished flag is returned, so the list also holds the
        // layer at landing. A failed ASSERT here leaves only this helper; the calling test goes
        // on.
        ASSERT_GT(FramesUntil([&] {
                      layers.push_back(view.Layer());
                      return finished;
                  }),
                  0);
        // 0.6 s is longer than the 0.5 s spawn delay set in RescueAssets, so a baby that is due
        // has appeared when the helper returns.
        loop.RunFrames(headlesstest::FramesFor(0.6));
        landedAt = view.GetTransform().Position();
    }

    // Must stay above the two references, which bind to its members during construction.
    crittertest::CritterFamilyParts critters;
    kq::qb::bubbleshooter::PlatformManager& platform = critters.platform;
    CritterRescueFamilyManager& family = critters.family;
    VfxManagerConfiguration vfx;
    std::vector<std::string> sounds;
    std::vector<int> layers;
    engine::Vector3 landedAt{};
};

TEST_F(CritterFamily, TheMotherStandsOnThePlatformWithHerSizeAndRotation) {
    family.CreateMother();
    engine::GameObject* mother = family.Mother();
    ASSERT_NE(mother, nullptr);
    EXPECT_TRUE(mother->GetTransform().IsChildOf(platform.PlatformContainerView()->CharacterRoot()));
    EXPECT_EQ(mother->GetTransform().LocalPosition(), (engine::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(mother->GetTransform().LocalScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
    // The target is the mother's own position. The half-unit landing offset is added by the
    // flight, as the rescue test below shows.
    EXPECT_EQ(family.CritterBabyTargetPosition(), mother->GetTransform().Position());
}

// Stands for the camera intro that follows the set-up: counts entries.
class Following final : public kq::lib::fsm::AbstractState {
public:
    void Enter() override { ++entries; }
    int entries = 0;
};

// No frame is run between Start and the checks, so entering the state must create the mother and
// take the Finished transition at once.
TEST_F(CritterFamily, TheSetUpStatePutsTheMotherOnThePlatformThenMovesOn) {
    auto setUp = std::make_shared<kq::qb::bubbleshooter::CritterRescueInitializationState>(family);
    auto following = std::make_shared<Following>();
    kq::lib::fsm::FiniteStateMachine machine;
    machine.AddState(setUp);
    machine.AddState(following);
    // The transition holds plain pointers to the two states, which the shared pointers above keep
    // alive through the test.
    setUp->SetFinished(kq::lib::fsm::Transition(setUp.get(), following.get(), kq::lib::fsm::Mode::Push));
    ASSERT_EQ(family.Mother(), nullptr);
    machine.Start();
    engine::GameObject* mother = family.Mother();
    ASSERT_NE(mother, nullptr);
    EXPECT_TRUE(mother->GetTransform().IsChildOf(platform.PlatformContainerView()->CharacterRoot()));
    EXPECT_EQ(mother->GetTransform().LocalPosition(), (engine::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(following->entries, 1);
    EXPECT_EQ(machine.CurrentState(), following.get());
}

// The limit is 5 and the platform has five spawn points, yet the babies stop at four. Rescues five
// and six still count and still make the mother release, without adding a baby.
TEST_F(CritterFamily, RescuesOneToFourShowABabyEachOnItsOwnSpotAndEveryRescueReleasesOne) {
    family.CreateMother();
    engine::GameObject& mother = *family.Mother();
    const std::size_t expectedBabies[] = {1, 2, 3, 4, 4, 4};
    for (std::size_t rescue = 0; rescue < 6; ++rescue) {
        SCOPED_TRACE(rescue + 1);
        Rescue(BubbleColor::Color1);
        EXPECT_EQ(family.CrittersRescued(), static_cast<int>(rescue + 1));
        EXPECT_EQ(family.Babies().size(), expectedBabies[rescue]);
        // Takes clears the trigger, so a true result in the next round can only come from that
        // round's rescue.
        EXPECT_TRUE(Takes(mother, Mother::BabyRelease));
        EXPECT_EQ(landedAt, (family.CritterBabyTargetPosition() + engine::Vector3{0.0f, 0.5f, 0.0f}));
    }
    // One jump sound for each baby that appeared, not one for each of the six rescues.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("fx_critter_jump")), 4);
    // Each baby on its own spawn point.
    std::set<engine::Transform*> spots;
    // A baby is parented to its spawn point, so four different parents mean that no two babies
    // share a spot; null is ruled out separately because it would count as a parent too.
    for (engine::GameObject* baby : family.Babies()) spots.insert(baby->GetTransform().Parent());
    EXPECT_EQ(spots.size(), 4u);
    EXPECT_EQ(spots.count(nullptr), 0u);
    const auto& used = family.SpawnedIndicesUsed();
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), used.size());
}

// RescueAssets lists Color2 (green) first, then Color1 (red). Color5 has no entry and falls back
// to the first, so the rescues in the order 1, 5, 2 give red, green, green.
TEST_F(CritterFamily, ABabyWearsTheMaterialOfItsColourOrTheFirstOne) {
    family.CreateMother();
    for (const BubbleColor color : {BubbleColor::Color1, BubbleColor::Color5, BubbleColor::Color2}) Rescue(color);
    const auto babies = family.Babies();
    ASSERT_EQ(babies.size(), 3u);
    std::vector<render::MaterialHandle> materials;
    for (auto* baby : babies) materials.push_back(baby->GetComponent<render::SpriteRenderer>()->SharedMaterial());
    const render::MaterialHandle red = render::TextureLibrary::FindMaterial("critter_red");
    const render::MaterialHandle green = render::TextureLibrary::FindMaterial("critter_green");
    // Without these two checks, missing materials on both sides would compare equal as null and
    // the test would pass for nothing.
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(materials, (std::vector<render::MaterialHandle>{red, green, green}));
}

TEST_F(CritterFamily, TheFlyingCritterPassesBehindTheBoardOnceNearTheMother) {
    family.CreateMother();
    Rescue(BubbleColor::Color1);
    const int front = LayerUtils::IndexOf(LayerUtils::Layers::BubbleShooterHopper);
    const int behind = LayerUtils::IndexOf(LayerUtils::Layers::BubbleShooterBG);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.front(), front);
    EXPECT_EQ(layers.back(), behind);
    // Counts changes between neighbouring samples. Exactly one means that the critter goes behind
    // the board once and never flickers back on the way down.
    int switches = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) switches += layers[i] != layers[i - 1] ? 1 : 0;
    EXPECT_EQ(switches, 1);
}

TEST_F(CritterFamily, TheFamilyReactsToFailContinueAndWin) {
    family.CreateMother();
    Rescue(BubbleColor::Color1);
    Rescue(BubbleColor::Color2);
    // The rescues above left BabyRelease set, so it is cleared before the events are tried.
    engine::GameObject& mother = *family.Mother();
    (void)Takes(mother, Mother::BabyRelease);
    const auto babies = family.Babies();
    ASSERT_EQ(babies.size(), 2u);
    struct Case {
        const char* name;
        std::function<void()> happen;
        Mother mother;
        Baby baby;
    };
    // A fail is a direct call on the family, while a continue and a win arrive as signals on the
    // level bus.
    const Case cases[] = {
        {"fail", [&] { family.TriggerLevelFailedAnimation(); }, Mother::CritterFail, Baby::CritterFail},
        {"continue", [&] { bus.Fire(s::DesperateBuyPurchasedSignal{}); }, Mother::Idle, Baby::Idle},
        {"win", [&] { bus.Fire(kq::qb::level::LevelCompleteSignal("level_7")); }, Mother::CritterWin, Baby::CritterWin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.happen();
        EXPECT_TRUE(Takes(mother, c.mother));
        for (auto* baby : babies) EXPECT_TRUE(Takes(*baby, c.baby));
        // The case's own trigger was reset by Takes just above, so all three must read false: an
        // event sets its own reaction and neither of the others.
        for (const Mother other : {Mother::Idle, Mother::CritterWin, Mother::CritterFail}) EXPECT_FALSE(Takes(mother, other));
    }
}

// The win and fail reactions must tolerate a family whose mother was never created, and must not
// create her.
TEST_F(CritterFamily, WithoutAMotherAWinChangesNothing) {
    bus.Fire(kq::qb::level::LevelCompleteSignal("level_1"));
    family.TriggerLevelFailedAnimation();
    EXPECT_EQ(family.Mother(), nullptr);
    EXPECT_TRUE(family.Babies().empty());
}

// A limit of zero babies, with the five spawn points still on the platform.
class CritterFamilyWithoutSpots : public CritterFamily {
protected:
    CritterFamilyWithoutSpots() : CritterFamily(0) {}
};

TEST_F(CritterFamilyWithoutSpots, NoSpotsMeansNoBabyButTheMotherStillReleases) {
    family.CreateMother();
    // -1 is the answer when no index can be given, so callers must check it before using it as an
    // index.
    EXPECT_EQ(family.GetBabyCritterRandomIndex(), -1);
    Rescue(BubbleColor::Color1);
    EXPECT_TRUE(family.Babies().empty());
    EXPECT_TRUE(Takes(*family.Mother(), Mother::BabyRelease));
    EXPECT_EQ(family.CrittersRescued(), 1);
}

}  // namespace
