/*
 * Checks how animator names become hashes and how animator state callbacks become signals on a
 * bus. The hashing tests compare a plain list and an enum-keyed map with known or separately
 * computed hashes. The sender test calls OnStateEnter and OnStateExit by hand, and a listener on
 * the bus packs what arrives into single numbers, so one list comparison shows which calls got
 * through and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/animation/AnimatorStatesSignalsSender.hpp"
#include "platform/di/SignalBus.hpp"

namespace animtest {
// The values leave a gap at 3, so code that counted up from zero instead of walking the listed
// names would not give the expected entries.
enum class Reaction { None = 0, Idle = 1, Aiming = 2, HitGood = 4 };
QB_ENUM_NAMES(Reaction, None, Idle, Aiming, HitGood)

struct ReactionComparer {
    // The one-argument call hashes and the two-argument call tests equality, so a single object
    // fills both roles.
    size_t operator()(Reaction r) const { return static_cast<size_t>(r); }
    bool operator()(Reaction a, Reaction b) const { return a == b; }
};
}  // namespace animtest

namespace {

using kq::lib::animation::AnimationUtils;
using kq::lib::animation::AnimatorStateEnterSignal;
using kq::lib::animation::AnimatorStateExitSignal;
using kq::lib::animation::AnimatorStatesSignalsSender;

TEST(AnimationUtils, HashesNamesWithTheStableAnimatorHash) {
    // FNV-1a 32-bit reference values.
    EXPECT_EQ(AnimationUtils::CreateHashes({"", "a", "foobar"}),
              (std::vector<int>{static_cast<int>(0x811C9DC5u), static_cast<int>(0xE40C292Cu),
                                static_cast<int>(0xBF9CF968u)}));
}

TEST(AnimationUtils, HashesEveryEnumValueByNameInDeclarationOrder) {
    const auto hashes = AnimationUtils::CreateHashes<animtest::Reaction>(animtest::ReactionComparer{});
    std::vector<animtest::Reaction> order;
    // Walking the map also records its order, which has to match the declaration and not the hash
    // values.
    for (const auto& [value, hash] : hashes) {
        order.push_back(value);
        EXPECT_EQ(hash, anim::StringToHash(engine::EnumNames<animtest::Reaction>::Name(value)));
    }
    EXPECT_EQ(order, (std::vector<animtest::Reaction>{animtest::Reaction::None, animtest::Reaction::Idle,
                                                      animtest::Reaction::Aiming, animtest::Reaction::HitGood}));
    EXPECT_EQ(*hashes.Find(animtest::Reaction::Aiming), anim::StringToHash("Aiming"));
}

struct Listener {
    std::vector<int> entered, exited;
    // Layer and hash share one number: layer 1 with hash 7 gives 1007. This stays readable only
    // while the hash is below 1000.
    void OnEnter(const AnimatorStateEnterSignal& s) { entered.push_back(s.LayerIndex() * 1000 + s.StateInfo().ShortNameHash); }
    // Exits record the animator's index in place of the state hash, so index 3 on layer 2 gives
    // 2003.
    void OnExit(const AnimatorStateExitSignal& s) { exited.push_back(s.LayerIndex() * 1000 + static_cast<int>(s.Animator().Index)); }
};

TEST(AnimatorStatesSignalsSender, FiresEachSignalWhenItsSwitchIsOnAndABusWasGiven) {
    di::SignalBus bus;
    bus.DeclareSignal<AnimatorStateEnterSignal>();
    bus.DeclareSignal<AnimatorStateExitSignal>();
    Listener listener;
    bus.Subscribe<AnimatorStateEnterSignal>(&listener, &Listener::OnEnter);
    bus.Subscribe<AnimatorStateExitSignal>(&listener, &Listener::OnExit);
    anim::AnimatorStateInfo info;
    info.ShortNameHash = 7;
    const anim::AnimatorHandle animator{3, 1};

    // noBus never gets Construct, so its two calls must pass quietly even with both switches on.
    // The layer differs from call to call within each list, so an unwanted entry points at its
    // source: an exit from enterOnly would show as 5003.
    AnimatorStatesSignalsSender both(true, true), enterOnly(true, false), noBus(true, true);
    both.Construct(bus);
    enterOnly.Construct(bus);
    both.OnStateEnter(animator, info, 1);
    both.OnStateExit(animator, info, 2);
    enterOnly.OnStateEnter(animator, info, 4);
    enterOnly.OnStateExit(animator, info, 5);
    noBus.OnStateEnter(animator, info, 6);
    noBus.OnStateExit(animator, info, 6);

    EXPECT_EQ(listener.entered, (std::vector<int>{1007, 4007}));
    EXPECT_EQ(listener.exited, (std::vector<int>{2003}));
}

}  // namespace
