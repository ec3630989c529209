/*
 * Checks the container by running short scripts against it and comparing the exact order of what
 * happened. The sample classes call Note() when they are built, started, ticked, disposed or
 * destroyed, and the scripts add notes of their own, all into gTrace. ContainerCases clears the
 * trace, runs one script from kCases and compares once the script has returned, so the teardown of
 * its local containers counts too. The plain tests at the end cover signal bus chaining, use after
 * End and ambiguous bindings, where a trace would add little.
 */
#include "platform/di/Container.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPool.hpp"

namespace {

// Shared by all cases, since the container builds most noting objects and they take no trace
// argument. Each case starts by clearing it.
std::vector<std::string> gTrace;
void Note(std::string s) { gTrace.push_back(std::move(s)); }

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() = 0;
};
struct IPauser {
    virtual ~IPauser() = default;
    virtual bool Paused() = 0;
};

// Notes its life: construction, lifecycle calls and destruction.
class Clock final : public IClock, public IPauser, public di::IInitializable, public di::ITickable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<IClock, IPauser, di::IInitializable, di::ITickable, di::IDisposable>;
    Clock() { Note("Clock+"); }
    ~Clock() override { Note("Clock~"); }
    int Now() override { return 10; }
    bool Paused() override { return false; }
    void Initialize() override { Note("Clock.Initialize"); }
    void Tick() override { Note("Clock.Tick"); }
    void Dispose() override { Note("Clock.Dispose"); }
};

class FixedClock final : public IClock {
public:
    FixedClock() { Note("FixedClock+"); }
    ~FixedClock() override { Note("FixedClock~"); }
    int Now() override { return 5; }
};

// Depends on the clock; a second service to show creation order and injection.
class Board final : public di::IInitializable, public di::IDisposable {
public:
    using Inject = di::Deps<IClock&>;
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    // Calling Now() in the constructor shows that the injected clock is already usable, and the
    // noted number tells which clock it was: 10 for Clock, 5 for FixedClock.
    explicit Board(IClock& clock) : clock_(clock) { Note("Board+ now=" + std::to_string(clock.Now())); }
    ~Board() override { Note("Board~"); }
    void Initialize() override { Note("Board.Initialize"); }
    void Dispose() override { Note("Board.Dispose"); }
    IClock& clock_;
};

class Lazy {
public:
    Lazy() { Note("Lazy+"); }
    ~Lazy() { Note("Lazy~"); }
};

// Decorators add to the inner clock's time.
class PlusOne final : public IClock {
public:
    using Inject = di::Deps<IClock&>;
    explicit PlusOne(IClock& inner) : inner_(inner) {}
    int Now() override { return inner_.Now() + 1; }
    IClock& inner_;
};
// The pointer dependency may stay unmet. The decorator case binds no Board, and this class is
// still built there; a missing reference dependency is an error instead.
class TimesTwo final : public IClock {
public:
    using Inject = di::Deps<IClock&, Board*>;
    TimesTwo(IClock& inner, Board*) : inner_(inner) {}
    int Now() override { return inner_.Now() * 2; }
    IClock& inner_;
};
class PlusOneP final : public IPauser {
public:
    using Inject = di::Deps<IPauser&>;
    explicit PlusOneP(IPauser& inner) : inner_(inner) {}
    bool Paused() override { return inner_.Paused(); }
    IPauser& inner_;
};

// Cycle: Ping needs Pong needs Ping.
class Pong;
class Ping {
public:
    using Inject = di::Deps<Pong&>;
    explicit Ping(Pong&) {}
};
class Pong {
public:
    using Inject = di::Deps<Ping&>;
    explicit Pong(Ping&) {}
};

// An unbound state made with injection, owning a transient.
class Shot {
public:
    explicit Shot(int power) : power(power) {}
    int power;
};
// Mixes three kinds of dependency: a shared reference, an object it owns and the container's own
// bus. Lazy has no binding in the case that uses this class, yet a new one is made for the
// unique_ptr and dies with the State.
class State {
public:
    using Inject = di::Deps<IClock&, std::unique_ptr<Lazy>, di::SignalBus&>;
    State(IClock& clock, std::unique_ptr<Lazy> lazy, di::SignalBus& bus) : clock(clock), lazy(std::move(lazy)), bus(bus) {}
    IClock& clock;
    std::unique_ptr<Lazy> lazy;
    di::SignalBus& bus;
};

class ShotFactory final : public di::PlaceholderFactory<Shot, int> {};
class ShotMaker final : public di::IFactory<Shot, int> {
public:
    using Inject = di::Deps<IClock&>;
    explicit ShotMaker(IClock& clock) : clock_(clock) {}
    // The result depends on both the caller's argument and the injected clock, so one number shows
    // that both arrived: 3 * 5 = 15.
    std::unique_ptr<Shot> Create(int power) override { return std::make_unique<Shot>(power * clock_.Now()); }
    IClock& clock_;
};

// Sub-container content: Helper stays private, Service is the exposed root.
class Helper {
public:
    using Inject = di::Deps<IClock&>;
    explicit Helper(IClock& clock) : clock(clock) {}
    IClock& clock;
};
class Service {
public:
    using Inject = di::Deps<Helper&>;
    explicit Service(Helper& helper) : helper(helper) {}
    Helper& helper;
};
// Needs no base class; the container is given this type and calls its InstallBindings on the
// sub-container.
class ServiceInstaller {
public:
    void InstallBindings(di::Container& sub) {
        sub.Bind<Helper>().AsSingle();
        sub.Bind<Service>().AsSingle();
    }
};

// Pooled bubble views note spawns and despawns.
class View {
public:
    explicit View(int id) : id(id) {}
    void OnSpawned() { Note("spawn " + std::to_string(id)); }
    void OnDespawned() { Note("despawn " + std::to_string(id)); }
    int id;
};

// A per-context counter copied into every direct child container.
class Counter {
public:
    using Inject = di::Deps<IClock&>;
    explicit Counter(IClock& clock) : now(clock.Now()) { Note("Counter+ now=" + std::to_string(now)); }
    int now;
};

// Takes the address of the object as the static type it is passed as. Clock has several bases
// whose subobjects may sit at different addresses, so callers cast down to Clock& before comparing
// an IClock with an IPauser.
template <class T>
const void* Address(T& object) {
    return static_cast<const void*>(&object);
}

std::string Same(bool same) { return same ? "same" : "different"; }

// Runs `f`; notes an InjectionError with whether its text names both given words.
void ExpectError(const std::function<void()>& f, const std::string& word1, const std::string& word2) {
    try {
        f();
        Note("no error");
    } catch (const di::InjectionError& e) {
        const std::string what = e.what();
        // Both words must occur, in either order. If one is missing, the full message goes into
        // the trace, so the failed comparison shows what was really said. Exceptions of other
        // types pass through and fail the test.
        const bool named = what.find(word1) != std::string::npos && what.find(word2) != std::string::npos;
        Note(named ? "error naming " + word1 + ", " + word2 : std::string("error: ") + what);
    }
}

struct ContainerCase {
    std::string name;
    std::function<void()> script;
    std::vector<std::string> expected;
};
// Lets the test framework print a case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const ContainerCase& c) { return os << c.name; }

class ContainerCases : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerCases, Trace) {
    gTrace.clear();
    GetParam().script();
    // The script's locals are gone by now, so destructor notes are already in the trace.
    EXPECT_EQ(gTrace, GetParam().expected);
}

// Expected traces are complete: a note that is missing, extra or out of place fails the case.
// Absent lines therefore matter as much as present ones.
const ContainerCase kCases[] = {
    {"SingleIsOneLazyInstanceByClassAndInterfaces",
     [] {
         di::Container c;
         c.Bind<Lazy>().AsSingle();
         c.BindInterfacesAndSelfTo<Clock>().AsSingle();
         c.Start();  // Clock is created here only because it is initialisable
         auto& byClass = c.Resolve<Clock>();
         Note(Same(Address(byClass) == Address(static_cast<Clock&>(c.Resolve<IClock>()))));
         Note(Same(Address(byClass) == Address(static_cast<Clock&>(c.Resolve<IPauser>()))));
         // First request for Lazy, so it is created after Clock and destroyed before it.
         // Clock.Dispose comes ahead of both destructors because disposal finishes before singles
         // are destroyed.
         c.Resolve<Lazy>();
     },
     {"Clock+", "Clock.Initialize", "same", "same", "Lazy+", "Clock.Dispose", "Lazy~", "Clock~"}},
    {"SingleClassOnlyIsNotServedByItsInterfaces",
     [] {
         di::Container c;
         // Bound by class alone, so Start neither creates the clock nor runs its lifecycle: the
         // trace has no Clock.Initialize or Clock.Dispose, although Clock implements both
         // interfaces.
         c.Bind<Clock>().AsSingle();
         c.Start();
         // The failed request builds nothing, which is why Clock+ appears after the error.
         ExpectError([&] { c.Resolve<IClock>(); }, "IClock", "the caller");
         c.Resolve<Clock>();
     },
     {"error naming IClock, the caller", "Clock+", "Clock~"}},
    {"SingleInterfacesOnlyIsNotServedByItsClass",
     [] {
         di::Container c;
         // Leaves the class itself out of the contracts, yet its interfaces still share one
         // instance.
         c.BindInterfacesTo<Clock>().AsSingle();
         ExpectError([&] { c.Resolve<Clock>(); }, "Clock", "the caller");
         Note(Same(Address(static_cast<Clock&>(c.Resolve<IClock>())) ==
                   Address(static_cast<Clock&>(c.Resolve<IPauser>()))));
     },
     {"error naming Clock, the caller", "Clock+", "same", "Clock~"}},
    {"EagerIsCreatedAtStart",
     [] {
         di::Container c;
         c.Bind<Lazy>().AsSingle().NonLazy();
         // Marks the moment before Start, so Lazy+ after it proves that NonLazy does not create at
         // binding time.
         Note("starting");
         c.Start();
         Note("started");
     },
     {"starting", "Lazy+", "started", "Lazy~"}},
    {"TransientIsNewEachTimeAndOwnedByTheRequester",
     [] {
         di::Container c;
         c.Bind<Lazy>().AsTransient();
         auto first = c.ResolveOwned<Lazy>();
         auto second = c.ResolveOwned<Lazy>();
         Note(Same(first.get() == second.get()));
         // Destroys the object while the container is still running, which shows that the
         // requester holds the sole ownership. The second one dies when its own pointer leaves the
         // script.
         first.reset();
         Note("first released");
         // Resolve returns a reference, which would leave a new transient without an owner, so it
         // is refused.
         ExpectError([&] { c.Resolve<Lazy>(); }, "Lazy", "transient");
     },
     {"Lazy+", "Lazy+", "different", "Lazy~", "first released", "error naming Lazy, transient", "Lazy~"}},
    {"ContractServedByImplementation",
     [] {
         di::Container c;
         c.Bind<IClock>().To<FixedClock>().AsSingle();
         Note("now=" + std::to_string(c.Resolve<IClock>().Now()));
         // The implementing class is not a contract of its own here, even though an instance of it
         // already exists.
         ExpectError([&] { c.Resolve<FixedClock>(); }, "FixedClock", "no binding");
     },
     {"FixedClock+", "now=5", "error naming FixedClock, no binding", "FixedClock~"}},
    {"FromInstanceIsNotOwned",
     [] {
         // Declared outside the inner scope so that it outlives the container. A container that
         // owned it would put FixedClock~ before the "container ended" note.
         FixedClock clock;
         {
             di::Container c;
             c.Bind<IClock>().FromInstance(clock);
             Note(Same(Address(c.Resolve<IClock>()) == Address(static_cast<IClock&>(clock))));
         }
         Note("container ended");
     },
     {"FixedClock+", "same", "container ended", "FixedClock~"}},
    {"FromSubContainerExposesOnlyItsRoot",
     [] {
         di::Container c;
         c.Bind<IClock>().To<FixedClock>().AsSingle();
         c.Bind<Service>().FromSubContainerResolveByInstaller<ServiceInstaller>();
         auto& service = c.Resolve<Service>();
         // Helper asks for IClock inside the sub-container, which has no binding for it, so the
         // search goes on to the parent and finds the clock that says 5.
         Note("helper sees parent clock now=" + std::to_string(service.helper.clock.Now()));
         // No scope is given on this binding, but repeated requests still reach the same root.
         Note(Same(Address(service) == Address(c.Resolve<Service>())));
         ExpectError([&] { c.Resolve<Helper>(); }, "Helper", "no binding");
     },
     {"FixedClock+", "helper sees parent clock now=5", "same", "error naming Helper, no binding", "FixedClock~"}},
    {"LaterDecoratorsWrapEarlierOnes",
     [] {
         di::Container c;
         c.Bind<IClock>().To<FixedClock>().AsSingle();
         c.Decorate<IClock, PlusOne>();
         // Order matters: the later decorator is the outer one. Swapping the two lines would give
         // 5 * 2 + 1 = 11 instead of 12.
         c.Decorate<IClock, TimesTwo>();
         Note("now=" + std::to_string(c.Resolve<IClock>().Now()));  // (5 + 1) * 2
         Note("undecorated by class? " + std::string(c.TryResolve<FixedClock>() ? "yes" : "no"));
         // A decorator needs something to wrap, so decorating a contract without a binding fails
         // at once and not at the first Resolve.
         ExpectError([&] { c.Decorate<IPauser, PlusOneP>(); }, "IPauser", "unbound");
     },
     {"FixedClock+", "now=12", "undecorated by class? no", "error naming IPauser, unbound", "FixedClock~"}},
    {"FactoryIsServedByAnotherWithInjection",
     [] {
         di::Container c;
         c.Bind<IClock>().To<FixedClock>().AsSingle();
         di::BindFactory<ShotFactory, ShotMaker>(c).AsSingle();
         Note("power=" + std::to_string(c.Resolve<ShotFactory>().Create(3)->power));
     },
     {"FixedClock+", "power=15", "FixedClock~"}},
    {"MemoryPoolGrowsByOneAndReusesReturnedItems",
     [] {
         di::Container c;
         int next = 0;
         // The counter gives views their ids in creation order. Prefilling makes 0 and 1, and the
         // last made is handed out first, so the spawns show 1, 0 and then 2 for the view added by
         // growth.
         di::BindMemoryPool<View>(c, 2, [&next](di::Container&) { return std::make_unique<View>(next++); });
         auto& pool = c.Resolve<di::MemoryPool<View>>();
         auto& a = pool.Spawn();
         pool.Spawn();
         auto& third = pool.Spawn();
         Note("total=" + std::to_string(pool.NumTotal()) + " active=" + std::to_string(pool.NumActive()));
         // This is view 1. Being the sole free item, it is what the next Spawn returns.
         pool.Despawn(a);
         Note("respawned " + std::to_string(pool.Spawn().id));
         View stranger(99);
         ExpectError([&] { pool.Despawn(stranger); }, "MemoryPool", "not active");
         Note("third=" + std::to_string(third.id));
     },
     {"spawn 1", "spawn 0", "spawn 2", "total=3 active=3", "despawn 1", "spawn 1", "respawned 1",
      "error naming MemoryPool, not active", "third=2"}},
    {"CopiedIntoDirectChildrenWithTheirBindings",
     [] {
         di::Container project;
         project.Bind<IClock>().To<FixedClock>().AsSingle();
         // Each direct child gets its own binding and resolves it with its own view of IClock. The
         // scene has a clock that says 10, while the other child falls back to the project's 5.
         project.Bind<Counter>().AsSingle().CopyIntoDirectSubContainers();
         di::Container scene(project);
         scene.Bind<IClock>().To<Clock>().AsSingle();
         di::Container other(project);
         di::Container grandchild(scene);
         Note("scene " + std::to_string(scene.Resolve<Counter>().now));
         Note("other " + std::to_string(other.Resolve<Counter>().now));
         Note(Same(Address(scene.Resolve<Counter>()) == Address(other.Resolve<Counter>())));
         // The copy goes one level down and no further, so the grandchild uses the scene's
         // counter.
         Note(Same(Address(grandchild.Resolve<Counter>()) == Address(scene.Resolve<Counter>())));
     },
     {"Clock+", "Counter+ now=10", "scene 10", "FixedClock+", "Counter+ now=5", "other 5", "different", "same",
      "Clock~", "FixedClock~"}},
    {"UnboundClassIsCreatedWithInjection",
     [] {
         di::Container c;
         c.Bind<IClock>().To<FixedClock>().AsSingle();
         // Builds a class that has no binding and hands ownership to the caller; the container
         // just supplies its dependencies.
         auto state = c.Instantiate<State>();
         Note("now=" + std::to_string(state->clock.Now()) + Same(&state->bus == &c.Bus()));
         // Released before the container ends, so Lazy~ precedes FixedClock~ and the references
         // inside State stay valid for its whole life.
         state.reset();
     },
     {"FixedClock+", "Lazy+", "now=5same", "Lazy~", "FixedClock~"}},
    {"MissingBindingNamesRequesterAndContract",
     [] {
         di::Container c;
         c.Bind<Board>().AsSingle();
         // The text must match how the container prints type names, including {anonymous} for the
         // unnamed namespace.
         ExpectError([&] { c.Resolve<Board>(); }, "IClock", "requested by {anonymous}::Board");
     },
     {"error naming IClock, requested by {anonymous}::Board"}},
    {"CycleIsReportedWithItsChain",
     [] {
         di::Container c;
         c.Bind<Ping>().AsSingle();
         c.Bind<Pong>().AsSingle();
         // The chain starts at the requested class and ends where that class comes up again, so
         // the whole loop can be read from the message.
         ExpectError([&] { c.Resolve<Ping>(); }, "Ping -> {anonymous}::Pong -> {anonymous}::Ping", "cycle");
     },
     {"error naming Ping -> {anonymous}::Pong -> {anonymous}::Ping, cycle"}},
    {"LifecycleRunsInBindingOrderAndSinglesDieInReverseCreationOrder",
     [] {
         // Board is bound before Clock but needs it, so Clock is created first. Initialize and
         // Dispose still follow binding order, Board then Clock, while destruction reverses
         // creation order: Board, Clock, Lazy.
         di::Container project;
         project.Bind<Lazy>().AsSingle().NonLazy();
         project.BindInterfacesAndSelfTo<Board>().AsSingle();  // creates the clock on the way
         project.BindInterfacesTo<Clock>().AsSingle();
         project.Start();
         {
             di::Container scene(project);
             // The scene's Board takes the project's clock, hence now=10 without a second Clock+.
             // Ending the scene disposes and destroys this Board and leaves the clock running.
             scene.BindInterfacesTo<Board>().AsSingle();
             scene.Start();
             Note("tick");
             // Just the clock answers, because Board is not tickable.
             project.Tick();
             Note("scene ends");
         }
         Note("project ends");
     },
     {"Lazy+", "Clock+", "Board+ now=10", "Board.Initialize", "Clock.Initialize", "Board+ now=10",
      "Board.Initialize", "tick", "Clock.Tick", "scene ends", "Board.Dispose", "Board~", "project ends",
      "Board.Dispose", "Clock.Dispose", "Board~", "Clock~", "Lazy~"}},
};

// The framework builds test names from this, so case names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Container, ContainerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

struct Hello {
    int value = 0;
};

TEST(ContainerTest, EachContainerHasABusChainedToItsParents) {
    di::Container project;
    project.Bus().DeclareSignal<Hello>();
    // Held by pointer so that the test can end the scene while the project bus lives on.
    auto scene = std::make_unique<di::Container>(project);
    auto& sceneBus = scene->Resolve<di::SignalBus>();
    EXPECT_EQ(sceneBus.Parent(), &project.Bus());
    int received = 0;
    // The address of the counter serves as the subscription's key. The subscription is made
    // through the scene's bus for a signal declared on the project's.
    sceneBus.Subscribe<Hello>(&received, [&received](const Hello& h) { received += h.value; });
    project.Bus().Fire(Hello{2});
    scene.reset();
    // Ending the scene dropped its subscription, so this 5 is not added and the sum stays 2.
    project.Bus().Fire(Hello{5});
    EXPECT_EQ(received, 2);
    EXPECT_EQ(project.Bus().SubscriberCount<Hello>(), 0u);
}

TEST(ContainerTest, EndedContainerRejectsUse) {
    di::Container c;
    c.Bind<Lazy>().AsSingle();
    c.End();
    EXPECT_THROW(c.Resolve<Lazy>(), di::InjectionError);
    EXPECT_THROW(c.Bind<Lazy>(), di::InjectionError);
}

TEST(ContainerTest, ContractServedTwiceInOneContainerIsAmbiguous) {
    di::Container c;
    c.Bind<IClock>().To<FixedClock>();
    c.Bind<IClock>().To<Clock>();
    // Both bindings are accepted; the conflict shows when the contract is requested.
    EXPECT_THROW(c.Resolve<IClock>(), di::InjectionError);
    di::Container child(c);
    child.Bind<IClock>().To<Clock>();  // a child serves it its own way
    // The child's own binding is found first, so the parent's ambiguity is not reached.
    EXPECT_EQ(child.Resolve<IClock>().Now(), 10);
}

}  // namespace
