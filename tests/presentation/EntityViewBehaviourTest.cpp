/*
 * Checks how a view binds an entity, moves between states, reacts to signals and comes back from a
 * reset. ViewScene builds the scene, frame loop, bus and configuration, then constructs a
 * FixtureView whose states record their entry in gEntered. Init with an entity takes the view
 * through InitState to IdleState; the tests then request transitions, send signals or run frames,
 * and compare state, stack depth and log. PopState closes the loop: its delayed call fires a
 * signal, and ViewScene answers by resetting the view. The entry list and PopState's statics
 * outlive a scene, so building a ViewScene sets them afresh.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/RotatorTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;
namespace tags = kq::lib::rack::components::tags;
using kq::lib::fsm::Mode;

// States entered, in order, with the payload in brackets where Idle got one. Building another
// ViewScene empties it, even while an earlier scene is still alive.
std::vector<std::string> gEntered;

struct IdleState final : bs::EntityViewState {
    void Enter() override {
        // The payload must hold a std::string exactly: a string literal would be stored as const
        // char* and make the any_cast throw. A payload of "from free" is recorded as "Idle(from
        // free)".
        gEntered.push_back("Idle" + (Payload().has_value() ? "(" + std::any_cast<std::string>(Payload()) + ")" : std::string()));
    }
};
struct InitState final : bs::EntityViewState {
    void Enter() override {
        gEntered.push_back("Init");
        // Moves on from inside Enter, by the declared PushPop, so Init is replaced and Idle stands
        // alone on the stack once the view's Init returns.
        View().TransitionTo<IdleState>();
    }
};
// Plays a long tween on the view's property block; a reset must end it without completing.
struct ImpactState final : bs::EntityViewState {
    void Enter() override {
        gEntered.push_back("Impact");
        bs::EntityViewBehaviour* view = &View();
        // The callbacks capture the view and not this state, because a reset drops the machine and
        // its states while the view lives on to be reused. The link is what lets a reset end the
        // tween before it writes to the next entity's block.
        tween::To<float>([] { return 0.0f; }, [view](float v) { view->PropBlock().SetFloat(Property(), v); }, 1.0f, 1.0f)
            .OnComplete([view] { view->PropBlock().SetFloat(Completed(), 1.0f); })
            .SetLink(view->Link());
    }
    // Static, so the tween callbacks need no state object and the tests can look up the same ids.
    static int Property() { return render::Shader::PropertyToID("_ImpactProgress"); }
    static int Completed() { return render::Shader::PropertyToID("_ImpactDone"); }
};
// Reachable from anywhere; disposable; asks for the view's removal when its delay completes.
struct PopState final : bs::EntityViewState, bs::ITransitionFromAnyState, di::IDisposable {
    void Enter() override {
        gEntered.push_back("Pop");
        // View and bus are copied into locals for the lambda: firing the signal leads to
        // ResetView, which disposes this state while the lambda is still running. The entity is
        // read when the delay completes, not on entry.
        bs::EntityViewBehaviour* view = &View();
        di::SignalBus* bus = Bus;
        tween::DelayedCall(0.1f, [view, bus] { bus->Fire(sig::DestroyViewSignal{view->Entity()}); }).SetLink(view->Link());
    }
    void Dispose() override { ++disposed; }
    // The bus of the ViewScene built last, which sets it before its view can enter a state.
    static inline di::SignalBus* Bus = nullptr;
    // Static, so the count can still be read after the machine has gone.
    static inline int disposed = 0;
};
// From here any state of the machine may be entered.
struct FreeState final : bs::EntityViewState, bs::ITransitionToAnyState {
    void Enter() override { gEntered.push_back("Free"); }
};
// From-any, but never added to the machine.
struct OrphanState final : bs::EntityViewState, bs::ITransitionFromAnyState {};
// Plain, never added.
struct LonelyState final : bs::EntityViewState {};

// The fixture kind: Init -> Idle (PushPop); Idle -> Impact twice (Push first, then PushPop),
// Idle -> Free (Push); Pop from any; Free to any.
class FixtureView : public bs::EntityViewBehaviour {
public:
    // Must be set before Init, since that is when SetupSignalReceivers reads it.
    bool doubleReaction = false;

protected:
    // PopState is added without a declared transition, so reaching it depends on the from-any
    // rule. OrphanState and LonelyState are left out on purpose: the rule cases need targets the
    // machine does not hold.
    bs::EntityViewStatemachine& SetupStatemachine(di::Container&) override {
        auto& machine = NewStatemachine();
        auto& init = AddState<InitState>();
        auto& idle = AddState<IdleState>();
        auto& impact = AddState<ImpactState>();
        AddState<PopState>();
        auto& free = AddState<FreeState>();
        init.AddTransition(&idle, Mode::PushPop);
        idle.AddTransitions({&impact, &impact}, Mode::Push);
        // AddTransitions gives both entries the same mode, so the second is replaced to make them
        // differ. The stack then shows which one was taken: Push leaves Idle below Impact (depth
        // 2), PushPop would leave Impact alone (depth 1).
        idle.Transitions()[1] = kq::lib::fsm::Transition(&idle, &impact, Mode::PushPop);
        idle.AddTransition(&free, Mode::Push);
        return machine;
    }
    void SetupSignalReceivers() override {
        AddSignalReaction<sig::EntityViewColorChangedSignal>(
            [this](const sig::EntityViewColorChangedSignal&) { TransitionTo<ImpactState>(); });
        // A second reaction to the same signal type, which Init must refuse with a logic_error.
        if (doubleReaction) {
            AddSignalReaction<sig::EntityViewColorChangedSignal>([](const sig::EntityViewColorChangedSignal&) {});
        }
    }
};

// Serves the collection under its one asset name and null for other names. The collection is
// public so that ViewScene can fill it before the provider is built.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<bs::EntityViewConfigurationCollection> collection = std::make_shared<bs::EntityViewConfigurationCollection>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "EntityViewConfigurationCollection" ? collection : nullptr;
    }
};

// Built on first use and kept for the whole run. Configuration tags are resolved by name against
// it, so a tag that is not registered here, such as NoSuchTag, finds no class.
kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry* classes = [] {
        auto* r = new kq::lib::registry::ClassRegistry();
        kq::lib::rack::components::RegisterRackComponents(*r);
        r->RegisterName<bs::EntityViewConfigurationCollection>("KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
        return r;
    }();
    return *classes;
}

// One view in a loaded scene, constructed but not yet bound to an entity: each test calls Init
// itself, after adding colliders or setting flags. It also plays the views' owner by answering
// DestroyViewSignal.
struct ViewScene {
    ViewScene() {
        gEntered.clear();
        PopState::disposed = 0;
        scenes.RegisterScene("level", 0, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        // Differs from the radii the collider test sets by hand (0.1 and 1.0), so finding 0.45
        // there proves it came from the configuration.
        configuration.bubbleRadius = 0.45f;
        container.Bind<bs::BubbleShooterConfiguration>().FromInstance(configuration);
        auto colored = std::make_shared<bs::EntityViewConfiguration>();
        colored->prefab = "ColoredBubble";
        // ColorBombTag has no entry, which the test of an unconfigured kind relies on.
        assets.collection->viewConfigs = {{"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", colored},
                                          {"KQ.Lib.Rack.Components.Tags.RotatorTag", colored}};
        // Resolves the tag names to classes, so it must follow the filling of viewConfigs and
        // precede lookups by type. It is an EXPECT because a gtest ASSERT returns from its
        // function and cannot be used in a constructor.
        EXPECT_TRUE(assets.collection->OnAfterLoad(Classes()));
        container.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        provider = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, container.Bus(), Classes());
        PopState::Bus = &container.Bus();
        container.Bus().DeclareSignal<sig::DestroyViewSignal>();
        container.Bus().Subscribe<sig::DestroyViewSignal>(this, &ViewScene::OnDestroyView);
        object = &scenes.CreateObject("View");
        view = &object->AddComponent<FixtureView>();
        view->Construct(container, *provider);
    }
    // Runs before the members are destroyed, so bus and view still exist here. It must name the
    // same object and method as the Subscribe call.
    ~ViewScene() { container.Bus().Unsubscribe<sig::DestroyViewSignal>(this, &ViewScene::OnDestroyView); }
    // Resets the view if the signal carries the entity it holds now; a signal for another entity
    // leaves it alone.
    void OnDestroyView(const sig::DestroyViewSignal& s) {
        if (s.Entity == view->Entity()) view->ResetView();
    }
    // A new entity on each call, so a second Init binds the view to a different one.
    static kq::lib::rack::HexCellEntityPtr Bubble() {
        auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
        entity->AddComponent<tags::ColoredBubbleTag>();
        return entity;
    }
    // Short class name of the state's dynamic type, or "none" both when the machine is gone and
    // when it has no current state.
    std::string Current() const {
        auto* state = view->StateMachine() ? view->StateMachine()->CurrentState() : nullptr;
        return state == nullptr ? "none" : kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*state)));
    }
    std::size_t Depth() const { return view->StateMachine() ? view->StateMachine()->Stack().size() : 0; }

    // Members are built from top to bottom and destroyed in reverse, so the order matters: the log
    // sink outlasts the rest, the loop comes before the scenes and tweens built from it, and the
    // provider comes after the assets and container it is given.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    di::Container container;
    bs::BubbleShooterConfiguration configuration;
    Assets assets;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> provider;
    engine::GameObject* object = nullptr;
    FixtureView* view = nullptr;
};

TEST(EntityViewBehaviour, TransitionRuleCases) {
    // One row for each transition rule. The requests start from Idle at depth 1, in a scene of
    // their own, so rows cannot affect each other.
    struct Case {
        const char* name;
        bool logTransitions;
        std::function<void(bs::EntityViewBehaviour&)> requests;  // made once the view idles
        const char* state;            // current state afterwards
        std::size_t depth;            // stack entries (Idle alone: 1)
        std::size_t idleTransitions;  // transitions leaving Idle afterwards (3 declared)
        const char* warning;          // a warning containing this, or none logged
    };
    const Case cases[] = {
        {"declared, first declared wins (Push)", false, [](auto& v) { v.template TransitionTo<ImpactState>(); },
         "ImpactState", 2, 3, nullptr},
        {"same state again: nothing, silent", false, [](auto& v) { v.template TransitionTo<IdleState>(std::string("x")); },
         "IdleState", 1, 3, nullptr},
        {"same state again: logged when asked", true, [](auto& v) { v.template TransitionTo<IdleState>(); }, "IdleState",
         1, 3, "Tried to transition to IdleState but the state machine is already in this state ..."},
        {"from-any target: one Push created", false, [](auto& v) { v.template TransitionTo<PopState>(); }, "PopState", 2,
         4, nullptr},
        {"from-any target not added: always warned", false, [](auto& v) { v.template TransitionTo<OrphanState>(); },
         "IdleState", 1, 3, "Tried to transition from IdleState to OrphanState but target state was not added to state machine!"},
        {"to-any source reaches a plain state", false,
         [](auto& v) {
             // Free is pushed on Idle (depth 2), Init is pushed on Free (3), then Init replaces
             // itself with Idle (still 3). The transition made for Free to Init belongs to Free,
             // so Idle keeps its 3.
             v.template TransitionTo<FreeState>();
             v.template TransitionTo<InitState>();
         },
         "IdleState", 3, 3, nullptr},  // Init's Enter goes on to Idle through its declared PushPop
        {"undeclared: nothing, silent", false, [](auto& v) { v.template TransitionTo<LonelyState>(); }, "IdleState", 1, 3,
         nullptr},
        {"undeclared: logged when asked", true, [](auto& v) { v.template TransitionTo<LonelyState>(); }, "IdleState", 1, 3,
         "Tried to transition from IdleState to LonelyState but transition is not defined!"},
        {"after a reset: always warned", false,
         [](auto& v) {
             // Drops the machine, so the next request finds none and must warn even with
             // transition logging off.
             v.ResetView();
             v.template TransitionTo<ImpactState>();
         },
         "none", 0, 0, "FixtureView: Tried to transition to ImpactState but the state machine is already gone ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScene s;
        ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
        ASSERT_EQ(s.Current(), "IdleState");
        s.view->StateMachine()->SetLogTransitions(c.logTransitions);
        // Fetched while Idle is still current, because the requests may leave another state on
        // top.
        auto* idle = s.view->StateMachine()->GetCurrentState<IdleState>();
        // Drops what Init logged, so the warnings counted below come from the requests.
        s.log.Clear();
        c.requests(*s.view);
        EXPECT_EQ(s.Current(), c.state);
        EXPECT_EQ(s.Depth(), c.depth);
        // After a reset the idle pointer must not be used, as its machine is gone; that row's
        // transition count is therefore not compared.
        if (s.view->StateMachine()) {
            EXPECT_EQ(idle->Transitions().size(), c.idleTransitions);
        }
        // A row without a warning demands that none at all was logged; the others look for their
        // text among the warnings.
        if (c.warning == nullptr) {
            EXPECT_EQ(s.log.Count(engine::LogLevel::Warning), 0u);
        } else {
            EXPECT_TRUE(s.log.Contains(c.warning, engine::LogLevel::Warning));
        }
    }
}

TEST(EntityViewBehaviour, CreatedPushIsReusedAndPayloadReachesTheState) {
    ViewScene s;
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    auto* idle = s.view->StateMachine()->GetCurrentState<IdleState>();
    s.view->TransitionTo<PopState>();
    s.view->StateMachine()->DoPopTransition();  // back to Idle
    s.view->TransitionTo<PopState>();
    // Three declared plus one created; a second creation would make five. The new one is appended,
    // so back() below is the created one.
    EXPECT_EQ(idle->Transitions().size(), 4u);  // created once, found the second time
    EXPECT_EQ(idle->Transitions().back().TransitionMode(), Mode::Push);

    s.view->StateMachine()->DoPopTransition();
    gEntered.clear();
    s.view->TransitionTo<FreeState>();
    // No Free to Idle transition is declared: the to-any rule has to create it and still hand over
    // the payload.
    s.view->TransitionTo<IdleState>(std::string("from free"));
    EXPECT_EQ(gEntered, (std::vector<std::string>{"Free", "Idle(from free)"}));
}

TEST(EntityViewBehaviour, SignalsReachTheirReactionAndASecondReactionIsRefused) {
    ViewScene s;
    auto entity = ViewScene::Bubble();
    ASSERT_TRUE(s.view->Init(entity));
    s.view->EntityViewSignalReceived(sig::EntityViewDisableRendererSignal{entity});  // no reaction: ignored
    EXPECT_EQ(s.Current(), "IdleState");
    s.view->EntityViewSignalReceived(sig::EntityViewColorChangedSignal{entity});
    EXPECT_EQ(s.Current(), "ImpactState");

    // The flag is set after construction but before Init, so the exception comes from Init setting
    // up the reactions.
    ViewScene twice;
    twice.view->doubleReaction = true;
    EXPECT_THROW(twice.view->Init(ViewScene::Bubble()), std::logic_error);
}

TEST(EntityViewBehaviour, DestroySignalInsideACompletionDropsTheMachineAndDisposesTheState) {
    ViewScene s;
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    s.view->TransitionTo<PopState>();
    // The delay is 0.1 s, about 6 frames at 60 a second, so 10 leaves some room. The signal resets
    // the view from within the tween's own callback, the case under test.
    s.loop.RunFrames(10);  // the delayed call fires DestroyViewSignal
    EXPECT_EQ(PopState::disposed, 1);
    EXPECT_EQ(s.view->StateMachine(), nullptr);
    EXPECT_EQ(s.view->Entity(), nullptr);
    s.log.Clear();
    s.view->TransitionTo<IdleState>();
    EXPECT_TRUE(s.log.Contains("already gone", engine::LogLevel::Warning));
}

TEST(EntityViewBehaviour, ResetMidTweenEndsItAndTheReusedViewStaysClean) {
    ViewScene s;
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    s.view->TransitionTo<ImpactState>();
    s.loop.RunFrames(5);
    // Proves the tween had already written its value; otherwise finding the block empty at the end
    // would prove nothing.
    ASSERT_TRUE(s.view->PropBlock().GetFloat(ImpactState::Property()).has_value());
    s.view->ResetView();
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));  // reused at once for another entity
    // 120 frames are about 2 s at 60 a second, twice the tween's length. A tween that survived the
    // reset would have written both its progress and its completion by then.
    s.loop.RunFrames(120);                           // past the old tween's end
    EXPECT_FALSE(s.view->PropBlock().GetFloat(ImpactState::Property()).has_value());
    EXPECT_FALSE(s.view->PropBlock().GetFloat(ImpactState::Completed()).has_value());
    EXPECT_EQ(s.Current(), "IdleState");
}

TEST(EntityViewBehaviour, OnResetRunsOnceAndNotWhenDestroyed) {
    ViewScene s;
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    int calls = 0;
    s.view->AddOnReset([&calls] { ++calls; });
    s.view->ResetView();
    // The first reset used up the callback, so this one must not run it again.
    s.view->ResetView();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    // Registered anew for the second binding; the count staying at 1 shows that destroying the
    // object does not run it.
    s.view->AddOnReset([&calls] { ++calls; });
    s.scenes.Destroy(*s.object);
    s.loop.RunFrame();
    EXPECT_EQ(calls, 1);
}

TEST(EntityViewBehaviour, CircleColliderTakesTheBubbleRadiusAtInitAndResetOtherShapesAreOnlyEnabled) {
    ViewScene s;
    auto& circle = s.object->AddComponent<physics2d::CircleCollider2D>();
    // A wrong radius on purpose, so that 0.45 after Init cannot be left over from the collider
    // itself.
    circle.SetRadius(0.1f);
    ASSERT_TRUE(s.view->Init(ViewScene::Bubble()));
    EXPECT_FLOAT_EQ(circle.Radius(), 0.45f);
    // Radius and enabled flag are both spoiled here, so the reset has to restore each of them.
    circle.SetRadius(1.0f);
    s.view->ColliderEnable(false);
    EXPECT_FALSE(circle.Enabled());
    s.view->ResetView();
    EXPECT_TRUE(circle.Enabled());
    EXPECT_FLOAT_EQ(circle.Radius(), 0.45f);

    ViewScene boxed;
    auto& box = boxed.object->AddComponent<physics2d::BoxCollider2D>();
    // A box has no radius to set: Init must enable it and leave its 2 by 3 size as it was.
    box.SetSize({2.0f, 3.0f});
    box.SetEnabled(false);
    ASSERT_TRUE(boxed.view->Init(ViewScene::Bubble()));
    EXPECT_TRUE(box.Enabled());
    EXPECT_EQ(box.Size(), (engine::Vector2{2.0f, 3.0f}));
}

TEST(EntityViewBehaviour, AKindWithoutConfigurationIsNotBoundAndTheTagIsNamed) {
    ViewScene s;
    auto bomb = std::make_shared<kq::lib::rack::HexCellEntity>();
    bomb->AddComponent<tags::ColorBombTag>();
    // The refusal must come before anything is bound: no machine, no entity and no state entered,
    // with an error that names the tag.
    EXPECT_FALSE(s.view->Init(bomb));
    EXPECT_TRUE(s.log.Contains("ColorBombTag", engine::LogLevel::Error));
    EXPECT_EQ(s.view->StateMachine(), nullptr);
    EXPECT_EQ(s.view->Entity(), nullptr);
    EXPECT_TRUE(gEntered.empty());
}

TEST(EntityViewConfigurationCollection, DuplicateTagsFailTheLoadAndUnknownTagsAreSkipped) {
    engine::CaptureLogSink log;
    bs::EntityViewConfigurationCollection collection;
    auto first = std::make_shared<bs::EntityViewConfiguration>();
    auto second = std::make_shared<bs::EntityViewConfiguration>();
    // The duplicates carry different configurations, and the unknown tag sits between them, so the
    // entry after it must still be examined for the duplicate to be found.
    collection.viewConfigs = {{"KQ.Lib.Rack.Components.Tags.RotatorTag", first},
                              {"KQ.Lib.Rack.Components.Tags.NoSuchTag", second},
                              {"KQ.Lib.Rack.Components.Tags.RotatorTag", second}};
    EXPECT_FALSE(collection.OnAfterLoad(Classes()));
    EXPECT_TRUE(log.Contains("RotatorTag has two entries", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("NoSuchTag names no class", engine::LogLevel::Warning));
    // Although the load fails, the first entry stays in force for the tag and the later duplicate
    // does not replace it.
    EXPECT_EQ(collection.GetConfig(kq::lib::registry::TypeIdOf<tags::RotatorTag>()), first.get());
}

}  // namespace
