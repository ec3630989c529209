/*
 * Checks the signal bus: who receives a fired signal, in what order, and what happens when
 * handlers or whole buses come and go during a fire. BusWorld gives each case a root bus, a child
 * bus and three listeners that write into one trace. SignalBusCases runs a script from kCases on a
 * new world and compares the trace, also when the script is expected to throw. Separate tests
 * cover foreign exceptions, error texts, ended buses and observers, which see a signal before its
 * handlers do.
 */
#include "platform/di/SignalBus.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};
// Declared on the child bus alone, to show that declarations are not visible upwards.
struct ChildOnly {};
struct Undeclared {};

// Free functions carry no state, so they reach the current trace through this pointer. It is set
// while a BusWorld exists and null otherwise, so one world at a time is assumed.
std::vector<std::string>* gTrace = nullptr;
void FreePing(const Ping& p) { gTrace->push_back("free:" + std::to_string(p.value)); }
void FreePingNoArg() { gTrace->push_back("free:noarg"); }

// Records what it receives; `onPing` lets a case act from inside a fire.
class Listener {
public:
    Listener(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}
    void OnPing(const Ping& p) {
        trace_.push_back(name_ + ":" + std::to_string(p.value));
        // Called after the line is written, so whatever the callback causes shows up below this
        // listener's own entry.
        if (onPing) onPing(p);
    }
    void OnPingAgain(const Ping& p) { trace_.push_back(name_ + "#again:" + std::to_string(p.value)); }
    void OnPingNoArg() { trace_.push_back(name_ + ":noarg"); }
    void OnPong(const Pong& p) { trace_.push_back(name_ + ":pong" + std::to_string(p.value)); }

    std::function<void(const Ping&)> onPing;

private:
    std::string name_;
    std::vector<std::string>& trace_;
};

// A root bus declaring Ping and Pong, a child declaring ChildOnly, and three listeners.
struct BusWorld {
    // Members are destroyed in reverse order, so the trace outlives the listeners that refer to
    // it, and the child bus goes before its root.
    std::vector<std::string> trace;
    di::SignalBus root;
    std::unique_ptr<di::SignalBus> child = std::make_unique<di::SignalBus>(root);
    Listener a{"a", trace}, b{"b", trace}, c{"c", trace};

    BusWorld() {
        gTrace = &trace;
        root.DeclareSignal<Ping>();
        root.DeclareSignal<Pong>();
        child->DeclareSignal<ChildOnly>();
    }
    ~BusWorld() { gTrace = nullptr; }

    void Fire(int value, di::SignalBus* through = nullptr) {
        // Written before firing, so the handler lines that follow belong to this fire.
        trace.push_back("fire " + std::to_string(value));
        (through ? *through : root).Fire(Ping{value});
    }
    void Sub(Listener& l, di::SignalBus* through = nullptr) {
        (through ? *through : root).Subscribe<Ping>(&l, &Listener::OnPing);
    }
};

struct BusCase {
    std::string name;
    std::function<void(BusWorld&)> script;
    std::vector<std::string> expected;
    // When set, the script must end in a SignalBusError, and expected lists what was traced before
    // it.
    bool throws = false;
};

std::ostream& operator<<(std::ostream& os, const BusCase& c) { return os << c.name; }

class SignalBusCases : public ::testing::TestWithParam<BusCase> {};

TEST_P(SignalBusCases, Trace) {
    const auto& param = GetParam();
    BusWorld world;
    if (param.throws) {
        // Other exception types fail the case.
        EXPECT_THROW(param.script(world), di::SignalBusError);
    } else {
        param.script(world);
    }
    EXPECT_EQ(world.trace, param.expected);
}

const BusCase kCases[] = {
    {"HandlersRunInSubscriptionOrder",
     [](BusWorld& w) {
         w.Sub(w.b);
         w.Sub(w.a);
         w.Sub(w.c);
         w.Fire(1);
     },
     {"fire 1", "b:1", "a:1", "c:1"}},
    {"FireWithoutSubscribersIsNoError", [](BusWorld& w) { w.Fire(1); }, {"fire 1"}},
    {"MemberFreeAndKeyedHandlersShareOneOrder",
     [](BusWorld& w) {
         // The different kinds of handler run in one sequence, not grouped by kind. The same
         // listener appears here with a method and further down as the key of a lambda, and the
         // two do not clash.
         w.root.Subscribe<Ping>(&w.a, &Listener::OnPingNoArg);
         w.root.Subscribe<Ping>(&FreePing);
         w.root.Subscribe<Ping>(&w, [&w](const Ping& p) { w.trace.push_back("lambda:" + std::to_string(p.value)); });
         w.root.Subscribe<Ping>(&FreePingNoArg);
         w.root.Subscribe<Ping>(&w.a, [&w] { w.trace.push_back("lambda:noarg"); });
         w.Fire(7);
     },
     {"fire 7", "a:noarg", "free:7", "lambda:7", "free:noarg", "lambda:noarg"}},
    {"HandlerRemovedDuringFireDoesNotRun",
     [](BusWorld& w) {
         // The Try form is needed because this runs again on the second fire, when b is already
         // gone.
         w.a.onPing = [&w](const Ping&) { w.root.TryUnsubscribe<Ping>(&w.b, &Listener::OnPing); };
         w.Sub(w.a);
         w.Sub(w.b);
         w.Fire(1);
         w.Fire(2);
     },
     {"fire 1", "a:1", "fire 2", "a:2"}},
    {"HandlerRemovedAndDestroyedDuringFireIsNotTouched",
     [](BusWorld& w) {
         // Allocated by hand so that it can be deleted in the middle of a fire. It is due right
         // after a, and the bus must skip it without touching the freed object, then go on to b.
         auto* doomed = new Listener("doomed", w.trace);
         w.a.onPing = [&w, doomed](const Ping&) {
             w.root.Unsubscribe<Ping>(doomed, &Listener::OnPing);
             delete doomed;
         };
         w.Sub(w.a);
         w.Sub(*doomed);
         w.Sub(w.b);
         w.Fire(1);
         // Drops the callback that still holds the deleted pointer.
         w.a.onPing = nullptr;
     },
     {"fire 1", "a:1", "b:1"}},
    {"HandlerAddedDuringFireRunsFromTheNextFire",
     [](BusWorld& w) {
         w.a.onPing = [&w](const Ping&) {
             // Works as a toggle. On the first fire c is absent, so it is subscribed, but it does
             // not join the fire in progress.
             if (!w.root.TryUnsubscribe<Ping>(&w.c, &Listener::OnPing)) w.Sub(w.c);
         };
         w.Sub(w.a);
         w.Sub(w.b);
         w.Fire(1);
         // Without this the second fire would toggle c off again before its turn.
         w.a.onPing = nullptr;
         w.Fire(2);
     },
     {"fire 1", "a:1", "b:1", "fire 2", "a:2", "b:2", "c:2"}},
    {"HandlerResubscribedDuringFireMovesToTheEnd",
     [](BusWorld& w) {
         // The new subscription counts as added during the fire, so a does not run twice for value
         // 1. It has lost its old place, and on the second fire b comes first.
         w.a.onPing = [&w](const Ping&) {
             w.root.Unsubscribe<Ping>(&w.a, &Listener::OnPing);
             w.Sub(w.a);
         };
         w.Sub(w.a);
         w.Sub(w.b);
         w.Fire(1);
         w.a.onPing = nullptr;
         w.Fire(2);
     },
     {"fire 1", "a:1", "b:1", "fire 2", "b:2", "a:2"}},
    {"RebuiltMemberHandlerUnsubscribesTheFirst",
     [](BusWorld& w) {
         w.Sub(w.a);
         // A separately made method pointer with the same value matches: handlers are compared by
         // value, not by the place the pointer is stored.
         void (Listener::*rebuilt)(const Ping&) = &Listener::OnPing;
         w.root.Unsubscribe<Ping>(&w.a, rebuilt);
         w.Fire(1);
     },
     {"fire 1"}},
    {"IdentityIsObjectAndMethodTogether",
     [](BusWorld& w) {
         w.Sub(w.a);
         w.root.Subscribe<Ping>(&w.a, &Listener::OnPingAgain);
         w.Sub(w.b);
         // Removes one of a's two handlers; the other keeps its place ahead of b.
         w.root.Unsubscribe<Ping>(&w.a, &Listener::OnPing);
         w.Fire(1);
     },
     {"fire 1", "a#again:1", "b:1"}},
    {"FreeFunctionAndKeyIdentity",
     [](BusWorld& w) {
         // Both keys hold the same value, so just their addresses tell them apart.
         const int key1 = 0, key2 = 0;
         w.root.Subscribe<Ping>(&FreePing);
         w.root.Subscribe<Ping>(&key1, [&w] { w.trace.push_back("k1"); });
         w.root.Subscribe<Ping>(&key2, [&w] { w.trace.push_back("k2"); });
         w.root.Unsubscribe<Ping>(&FreePing);
         w.root.Unsubscribe<Ping>(&key1);
         w.Fire(1);
         // Removing the second lambda succeeds, which shows that taking away the first left its
         // entry intact.
         w.root.Unsubscribe<Ping>(&key2);
     },
     {"fire 1", "k2"}},
    {"TryUnsubscribeOfAbsentHandlerIsSilent",
     [](BusWorld& w) {
         w.Sub(w.a);
         const bool absent = w.root.TryUnsubscribe<Ping>(&w.b, &Listener::OnPing);
         const bool present = w.root.TryUnsubscribe<Ping>(&w.a, &Listener::OnPing);
         // Records both return values: false for a handler that was not there, true for one that
         // was removed.
         w.trace.push_back(std::string(absent ? "b removed" : "b absent") + (present ? ", a removed" : ", a absent"));
         w.Fire(1);
     },
     {"b absent, a removed", "fire 1"}},
    {"UnsubscribeOfAbsentHandlerThrows",
     [](BusWorld& w) {
         w.Sub(w.a);
         w.root.Unsubscribe<Ping>(&w.b, &Listener::OnPing);
     },
     {},
     true},
    {"UnsubscribeTwiceThrows",
     [](BusWorld& w) {
         w.Sub(w.a);
         w.root.Unsubscribe<Ping>(&w.a, &Listener::OnPing);
         // Shows that the first removal went through and that the error comes from the second.
         w.trace.push_back("first removed");
         w.root.Unsubscribe<Ping>(&w.a, &Listener::OnPing);
     },
     {"first removed"},
     true},
    {"SubscribingTheSameHandlerTwiceThrows",
     [](BusWorld& w) {
         w.Sub(w.a);
         // Ping is declared on the root, so the child leads to the same handler list and the
         // duplicate is found there.
         w.Sub(w.a, w.child.get());
     },
     {},
     true},
    {"ParentClassIsReachedThroughChild",
     [](BusWorld& w) {
         // Subscribing through the child keeps the common order, so a stays ahead of b whichever
         // bus fires.
         w.Sub(w.a, w.child.get());
         w.Sub(w.b);
         w.Fire(1);
         w.Fire(2, w.child.get());
     },
     {"fire 1", "a:1", "b:1", "fire 2", "a:2", "b:2"}},
    {"ChildSubscriptionsEndWithTheChild",
     [](BusWorld& w) {
         w.Sub(w.a, w.child.get());
         // The same listener subscribes once through the child and once on the root. Ending the
         // child removes what was subscribed through it, a's Ping and c's Pong, while a's Pong
         // stays.
         w.root.Subscribe<Pong>(&w.a, &Listener::OnPong);
         w.child->Subscribe<Pong>(&w.c, &Listener::OnPong);
         w.Sub(w.b);
         w.child->End();
         w.Fire(1);
         w.root.Fire(Pong{2});
     },
     {"fire 1", "b:1", "a:pong2"}},
    {"ChildDestructorEndsItsGrandchildren",
     [](BusWorld& w) {
         // Held separately from the child, so the object still exists after the child is destroyed
         // and can be asked whether it ended.
         auto grandchild = std::make_unique<di::SignalBus>(*w.child);
         w.Sub(w.a, grandchild.get());
         w.Sub(w.b, w.child.get());
         w.Sub(w.c);
         w.Fire(1, grandchild.get());
         w.child.reset();
         w.trace.push_back(grandchild->IsEnded() ? "grandchild ended" : "grandchild alive");
         w.Fire(2);
     },
     {"fire 1", "a:1", "b:1", "c:1", "grandchild ended", "fire 2", "c:2"}},
    {"ClassDeclaredOnChildIsNotSeenByTheParent",
     [](BusWorld& w) {
         w.child->Subscribe<ChildOnly>(&w, [&w] { w.trace.push_back("child signal"); });
         w.child->Fire(ChildOnly{});
         w.trace.push_back(w.root.IsDeclared<ChildOnly>() ? "root sees it" : "root does not see it");
         // This call throws, so the two lines before it are the whole trace.
         w.root.Fire(ChildOnly{});
     },
     {"child signal", "root does not see it"},
     true},
    {"ClassDeclaredOnChildEndsWithIt",
     [](BusWorld& w) {
         di::SignalBus sibling(w.root);
         w.child->End();
         w.trace.push_back(sibling.IsDeclared<ChildOnly>() ? "declared" : "gone");
         // Throws: the child has ended, and the class it declared went with it.
         w.child->Fire(ChildOnly{});
     },
     {"gone"},
     true},
    {"FiringUndeclaredClassThrows", [](BusWorld& w) { w.child->Fire(Undeclared{}); }, {}, true},
    {"SubscribingUndeclaredClassThrows",
     [](BusWorld& w) { w.root.Subscribe<Undeclared>(&w, [] {}); },
     {},
     true},
    {"ReentrantFireOfAnotherClassRunsInside",
     [](BusWorld& w) {
         // The inner fire completes before the outer one moves on, so b gets Pong before c gets
         // Ping.
         w.a.onPing = [&w](const Ping& p) { w.root.Fire(Pong{p.value}); };
         w.Sub(w.a);
         w.root.Subscribe<Pong>(&w.b, &Listener::OnPong);
         w.Sub(w.c);
         w.Fire(1);
     },
     {"fire 1", "a:1", "b:pong1", "c:1"}},
    {"ReentrantFireOfTheSameClassNests",
     [](BusWorld& w) {
         w.a.onPing = [&w](const Ping& p) {
             // The limit ends the recursion at 3. Each level calls a first and b after the nested
             // fire returns, so a counts up 1, 2, 3 and b comes back 3, 2, 1.
             if (p.value < 3) w.root.Fire<Ping>(Ping{p.value + 1});
         };
         w.Sub(w.a);
         w.Sub(w.b);
         w.Fire(1);
     },
     {"fire 1", "a:1", "a:2", "a:3", "b:3", "b:2", "b:1"}},
    {"ChildEndedDuringParentFireLosesItsPendingHandlers",
     [](BusWorld& w) {
         // The child disappears while the root is firing. b was subscribed through it and is
         // skipped, although its turn was still to come; c is the root's own and runs.
         w.a.onPing = [&w](const Ping&) { w.child.reset(); };
         w.Sub(w.a);
         w.Sub(w.b, w.child.get());
         w.Sub(w.c);
         w.Fire(1);
     },
     {"fire 1", "a:1", "c:1"}},
    {"BusDestroyedByItsOwnSignalsHandler",
     [](BusWorld& w) {
         w.child->Subscribe<ChildOnly>(&w.a, [&w] {
             w.trace.push_back("first");
             // Destroys the bus whose Fire is still on the call stack. It is the last statement
             // because the subscription that holds this lambda ends with the bus. The second
             // handler must not run.
             w.child.reset();
         });
         w.child->Subscribe<ChildOnly>(&w.b, [&w] { w.trace.push_back("second"); });
         w.child->Fire(ChildOnly{});
         w.trace.push_back(w.child ? "child kept" : "child gone");
     },
     {"first", "child gone"}},
};

INSTANTIATE_TEST_SUITE_P(SignalBus, SignalBusCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(SignalBusTest, HandlerExceptionReachesTheFirerAndLeavesTheBusUsable) {
    BusWorld w;
    w.a.onPing = [&w](const Ping& p) {
        // The removal happens before the throw and must last: c is missing from the second fire as
        // well, and the count is 2, for a and b.
        w.root.TryUnsubscribe<Ping>(&w.c, &Listener::OnPing);
        if (p.value == 1) throw std::runtime_error("handler failed");
    };
    w.Sub(w.a);
    w.Sub(w.b);
    w.Sub(w.c);
    // The exception reaches the caller unchanged and stops the fire, so b gets nothing for value
    // 1.
    EXPECT_THROW(w.Fire(1), std::runtime_error);
    w.Fire(2);
    EXPECT_EQ(w.trace, (std::vector<std::string>{"fire 1", "a:1", "fire 2", "a:2", "b:2"}));
    EXPECT_EQ(w.root.SubscriberCount<Ping>(), 2u);
}

TEST(SignalBusTest, ErrorsNameTheSignalClass) {
    di::SignalBus bus;
    try {
        bus.Fire(Undeclared{});
        // Reached when no error was thrown; without it the test would pass silently.
        FAIL() << "expected an error";
    } catch (const di::SignalBusError& e) {
        EXPECT_NE(std::string(e.what()).find("Undeclared"), std::string::npos) << e.what();
    }
}

TEST(SignalBusTest, EndedBusRejectsUseAndNewChildren) {
    di::SignalBus bus;
    bus.DeclareSignal<Ping>();
    // Dispose ends the bus just as End does.
    bus.Dispose();
    EXPECT_TRUE(bus.IsEnded());
    EXPECT_THROW(bus.DeclareSignal<Pong>(), di::SignalBusError);
    EXPECT_THROW(bus.Subscribe<Ping>(&bus, [] {}), di::SignalBusError);
    // A bus cannot be attached below an ended parent; the constructor itself throws.
    EXPECT_THROW(di::SignalBus child(bus), di::SignalBusError);
    bus.End();  // idempotent
}

// Writes what it observes into the world's trace, so its place among the handlers shows. The
// class name is cut to its last part (the test's classes live in an unnamed namespace).
class TraceObserver final : public di::ISignalObserver {
public:
    TraceObserver(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}
    void OnSignal(di::SignalTypeId type, std::string_view signalName, const void* signal) override {
        // Keeps what follows the last "::", so a name ending in "::Ping" becomes "Ping". A name
        // without a scope is used whole.
        const auto cut = signalName.rfind("::");
        std::string line = name_ + " saw " + std::string(cut == std::string_view::npos ? signalName : signalName.substr(cut + 2));
        // The signal arrives as an untyped pointer, so it may be cast to Ping just when the type
        // id says it is one.
        if (type == di::SignalTypeIdOf<Ping>()) line += ":" + std::to_string(static_cast<const Ping*>(signal)->value);
        trace_.push_back(line);
    }

private:
    std::string name_;
    std::vector<std::string>& trace_;
};

TEST(SignalBusObserverTest, SeesSignalsFiredOnItsBusAndItsChildrenBeforeTheHandlers) {
    BusWorld w;
    TraceObserver rootObserver("root", w.trace);
    w.root.SetObserver(&rootObserver);
    di::SignalBus grandchild(*w.child);
    w.Sub(w.a);
    w.Fire(1);
    w.Fire(2, w.child.get());
    // The grandchild is two levels below, yet the root's observer hears it once.
    w.Fire(3, &grandchild);
    w.child->Fire(ChildOnly{});
    EXPECT_EQ(w.trace, (std::vector<std::string>{"fire 1", "root saw Ping:1", "a:1", "fire 2", "root saw Ping:2",
                                                 "a:2", "fire 3", "root saw Ping:3", "a:3", "root saw ChildOnly"}));
}

TEST(SignalBusObserverTest, AChildsObserverDoesNotSeeItsParentsFiresAndClearingStops) {
    BusWorld w;
    TraceObserver rootObserver("root", w.trace), childObserver("child", w.trace);
    w.root.SetObserver(&rootObserver);
    w.child->SetObserver(&childObserver);
    w.Fire(1);
    // The bus fired on reports first and its parent after it, so the child's observer precedes the
    // root's.
    w.Fire(2, w.child.get());
    w.root.SetObserver(nullptr);
    // Clearing the root's observer leaves the child's in place.
    w.Fire(3, w.child.get());
    w.child->SetObserver(nullptr);
    w.Fire(4, w.child.get());
    EXPECT_EQ(w.trace, (std::vector<std::string>{"fire 1", "root saw Ping:1", "fire 2", "child saw Ping:2",
                                                 "root saw Ping:2", "fire 3", "child saw Ping:3", "fire 4"}));
}

TEST(SignalBusObserverTest, AnUndeclaredFireIsRefusedUnobserved) {
    BusWorld w;
    TraceObserver observer("root", w.trace);
    w.root.SetObserver(&observer);
    // Fires on the bus directly, because the world's helper would write a line of its own and the
    // trace has to stay empty.
    EXPECT_THROW(w.root.Fire(Undeclared{}), di::SignalBusError);
    EXPECT_TRUE(w.trace.empty());
}

}  // namespace
