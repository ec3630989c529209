/*
 * Exercises the manager that gives board entities their pooled view objects: creating and
 * replacing views, sharing and growing a pool per kind, releasing, routing signals, and the plain
 * node used when a kind has no configuration. Each test builds its own ViewsScene, drives the
 * manager by direct calls or by firing signals on the scene's bus, then checks the views, the
 * scene's objects and the recorded effect calls. The routing test swaps in its own template
 * factory, pools and manager, while still using the scene's bus, container and effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/presentation/EntityViewsFixture.hpp"

namespace {

using namespace viewtest;

// Adds a bool per root, so two groups with the same name give 2 and expose a duplicate. Objects
// parented under another object are not roots and are not counted.
int RootsNamed(engine::SceneManager& scenes, const std::string& name) {
    int count = 0;
    for (engine::GameObject* root : scenes.GetActiveScene().GetRootGameObjects()) count += root->Name() == name;
    return count;
}

TEST(EntityViewManager, CreateViewBindsTheNewViewThenReleasesTheOldOneWithItsScore) {
    ViewsScene s;
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({2, 3});
    bs::EntityViewBehaviour* first = s.manager->CreateEntityView(bubble);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "Entity_(2, 3)");
    EXPECT_EQ(first->GetTransform().Position(), s.grid.ConvertOffsetToWorldCoordinates({2, 3}));
    first->GetTransform().SetPosition({7.0f, 8.0f, 0.0f});  // the old view stands elsewhere now

    bs::EntityViewBehaviour* second = s.manager->CreateEntityView(bubble);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(s.manager->GetEntityView(bubble), second);
    EXPECT_EQ(second->Entity(), bubble);
    // The old one was released at its own place, after the new one was bound, and is back in its pool.
    ASSERT_EQ(s.effects.calls.size(), 1u);
    // The score text carries (7.00, 8.00), where the old view was moved to, which proves that the
    // position is read from that view and not worked out again from cell (2, 3).
    EXPECT_EQ(s.effects.calls[0], "score [2,3] at (7.00, 8.00)");
    // The pointer is still usable here because release hands the object back to its pool instead
    // of destroying it.
    EXPECT_EQ(first->Entity(), nullptr);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.manager->ViewCount(), 1u);
}

TEST(EntityViewManager, OneGroupPerKindAndAnExistingGroupIsReused) {
    ViewsScene s;
    // Made before the first bomb view, so the manager has to find this object by name; the parent
    // check below compares addresses to prove that it did.
    engine::GameObject& existing = s.scenes.CreateObject("ColorBombTagEntityViewPool");
    s.manager->CreateView(s.Entity<tags::ColoredBubbleTag>({0, 0}));
    s.manager->CreateView(s.Entity<tags::ColoredBubbleTag>({1, 0}));
    s.manager->CreateView(s.Entity<tags::ColoredBubbleTag>({2, 0}));  // beyond the initial 2: the pool grows
    const auto bomb = s.Entity<tags::ColorBombTag>({0, 1});
    s.manager->CreateView(bomb);
    EXPECT_EQ(RootsNamed(s.scenes, "ColoredBubbleTagEntityViewPool"), 1);
    EXPECT_EQ(RootsNamed(s.scenes, "ColorBombTagEntityViewPool"), 1);
    EXPECT_EQ(s.manager->GetEntityView(bomb)->GetTransform().Parent(), &existing.GetTransform());
    EXPECT_EQ(s.pools->PoolCount(), 2u);
    EXPECT_EQ(s.templates.made, 4);  // two coloured made at once, one by growth, one bomb
}

TEST(EntityViewManager, AViewReleasedWhileParentedElsewhereGoesBackUnderItsGroupResetAndInactive) {
    ViewsScene s;
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({1, 1}, BubbleColor::Color2);
    s.IntoLauncher(bubble, {0.0f, -5.0f, 0.0f});
    bs::EntityViewBehaviour* view = s.manager->GetEntityView(bubble);
    ASSERT_EQ(view->GetTransform().Parent(), &s.launcher->GetTransform());
    // The colour must be set before the release, or the check that it is gone afterwards would
    // prove nothing.
    ASSERT_TRUE(view->PropBlock().GetColor(render::Shader::PropertyToID("_Color")));

    s.container.Bus().Fire(sig::DestroyViewSignal{bubble});
    EXPECT_EQ(s.manager->GetEntityView(bubble), nullptr);
    EXPECT_EQ(view->GetTransform().Parent()->GetGameObject().Name(), "ColoredBubbleTagEntityViewPool");
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->PropBlock().GetColor(render::Shader::PropertyToID("_Color")));
    EXPECT_EQ(view->StateMachine(), nullptr);
    // Releasing again, or an entity that never had a view, does nothing.
    s.container.Bus().Fire(sig::DestroyViewSignal{bubble});
    s.manager->RemoveView(s.Entity<tags::ColoredBubbleTag>({4, 4}));
    // The single call comes from the first release; the repeated one and the entity without a view
    // add no score.
    EXPECT_EQ(s.effects.calls.size(), 1u);
}

// A view kind that records every routed signal class it receives.
std::vector<std::string> gReceived;
// The reactions append to a global list because the pool creates the component, leaving the test
// no handle to pass in. A test must clear that list before firing.
class RecordingView final : public bs::EntityViewBehaviour {
protected:
    bs::EntityViewStatemachine& SetupStatemachine(di::Container&) override {
        auto& machine = NewStatemachine();
        AddState<bs::views::general::IdleState>();
        return machine;
    }
    void SetupSignalReceivers() override {
        // Registers through the same enumeration that the test fires from, so a newly routed
        // signal class is covered without touching this view.
        bs::ForEachRoutedViewSignal([this]<class S>() {
            AddSignalReaction<S>([](const S&) { gReceived.push_back(std::string(di::TypeName<S>())); });
        });
    }
};

TEST(EntityViewManager, RoutesEveryRoutedSignalClassToTheEntitysViewOnlyAndStopsWhenDisabled) {
    ViewsScene s;
    gReceived.clear();
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({0, 0});
    // Every coloured bubble's view is of the recording kind here.
    struct RecordingTemplates final : bs::INamedTemplateFactory {
        ViewsScene* scene;
        engine::GameObject* Instantiate(const std::string&, engine::Vector3, engine::Quaternion, engine::Transform* parent) override {
            engine::GameObject& o = parent ? scene->scenes.CreateObject("R", *parent) : scene->scenes.CreateObject("R");
            // Construct follows AddComponent because it injects into the component that was just
            // added.
            o.AddComponent<RecordingView>().Construct(scene->container, *scene->provider);
            return &o;
        }
    } recordingTemplates;
    recordingTemplates.scene = &s;
    bs::EntityViewPoolFactory recordingPools(*s.provider, recordingTemplates, s.scenes);
    // The scene's own manager goes first, so that only one manager listens on the shared bus while
    // signals are fired.
    s.manager.reset();
    bs::EntityViewManager manager(s.container.Bus(), recordingPools, s.effects, s.scenes, &s.configuration);
    ASSERT_NE(manager.CreateEntityView(bubble), nullptr);
    const auto other = s.Entity<tags::ColoredBubbleTag>({5, 5});

    std::vector<std::string> expected;
    bs::ForEachRoutedViewSignal([&]<class S>() {
        expected.push_back(std::string(di::TypeName<S>()));
        S signal{};
        signal.Entity = bubble;
        s.container.Bus().Fire(signal);
        signal.Entity = other;  // no view: ignored
        s.container.Bus().Fire(signal);
        signal.Entity = nullptr;  // dropped
        s.container.Bus().Fire(signal);
    });
    // Pins the number of routed classes; adding or removing one means changing this number on
    // purpose.
    EXPECT_EQ(expected.size(), 14u);
    // Three signals are fired per class but one entry is expected, so a delivery for the viewless
    // or null entity would show up as an extra name.
    EXPECT_EQ(gReceived, expected);

    manager.Disable();
    gReceived.clear();
    s.container.Bus().Fire(sig::EntityViewIdleSignal{bubble});
    EXPECT_TRUE(gReceived.empty());
    // DestroyViewSignal still releases.
    s.container.Bus().Fire(sig::DestroyViewSignal{bubble});
    EXPECT_EQ(manager.GetEntityView(bubble), nullptr);
}

TEST(EntityViewManager, AKindWithoutConfigurationGetsABareNodeAndOneErrorPerKind) {
    ViewsScene s;
    // Runs before any rotator view is asked for, so the manager meets the kind with its entry
    // already gone.
    s.WithoutKind("RotatorTag");
    const auto rotatorA = s.Entity<tags::RotatorTag>({1, 2});
    const auto rotatorB = s.Entity<tags::RotatorTag>({2, 2});
    engine::Transform& nodeA = s.manager->CreateView(rotatorA);
    engine::Transform& nodeB = s.manager->CreateView(rotatorB);
    EXPECT_EQ(nodeA.GetGameObject().Name(), "Entity_(1, 2)");
    EXPECT_EQ(s.manager->GetView(rotatorB), &nodeB);
    EXPECT_EQ(s.manager->GetEntityView(rotatorA), nullptr);
    int errors = 0;
    for (const auto& entry : s.log.Entries()) errors += entry.message.find("RotatorTag has no entity view") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // Signals for it change nothing; its release destroys the node.
    s.container.Bus().Fire(sig::EntityViewKillSignal{rotatorA});
    // The reference is taken while the node still exists, so that it can be tested after the
    // release; the frame in between lets the destruction take effect.
    const auto ref = nodeA.GetGameObject().Ref();
    s.manager->RemoveView(rotatorA);
    s.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.manager->GetView(rotatorA), nullptr);
}

}  // namespace
