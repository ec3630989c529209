/*
 * Checks how SystemResolvedEvent delivers its reports when handlers raise, subscribe or
 * unsubscribe in the middle of a delivery. The handlers of a test write to one shared log, so the
 * order of its entries is the order of the calls across all of them. First and Second are empty
 * types that serve only as two distinct type ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/resolution/SystemResolvedEvent.hpp"

namespace {

using kq::lib::rack::systems::ResolvedEntities;
using kq::lib::rack::systems::SystemResolvedEvent;
using kq::lib::registry::TypeId;
using kq::lib::registry::TypeIdOf;

struct First {};
struct Second {};

// Records what it hears under its name into a shared log, and may act on the event while hearing.
struct Handler {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onFirst;
    void Hear(TypeId type, const ResolvedEntities&) {
        log->push_back(name + (type == TypeIdOf<First>() ? ":first" : ":second"));
        // The exchange empties onFirst before the old action runs, so the action happens once even
        // if it raises First again. The log entry is already written by then.
        if (onFirst && type == TypeIdOf<First>()) std::exchange(onFirst, nullptr)();
    }
    void Other(TypeId, const ResolvedEntities&) { log->push_back(name + ":other"); }
};

TEST(SystemResolvedEvent, NestedReportsAreDeliveredInFullBeforeTheOuterOneContinues) {
    std::vector<std::string> log;
    SystemResolvedEvent event;
    Handler a{"a", &log, {}}, b{"b", &log, {}};
    a.onFirst = [&] { event.Raise(TypeIdOf<Second>(), {}); };
    event.Subscribe(&a, &Handler::Hear);
    event.Subscribe(&b, &Handler::Hear);
    // a logs First and raises Second from inside that call; Second reaches a and b before First
    // moves on to b.
    event.Raise(TypeIdOf<First>(), {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:second", "b:second", "b:first"}));
}

TEST(SystemResolvedEvent, ChangesDuringADeliveryApplyToLaterReports) {
    std::vector<std::string> log;
    SystemResolvedEvent event;
    Handler a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}};
    a.onFirst = [&] {
        event.Unsubscribe(&b, &Handler::Hear);  // removed: hears no more, not even this report
        event.Subscribe(&c, &Handler::Hear);    // added: hears only later reports
    };
    event.Subscribe(&a, &Handler::Hear);
    event.Subscribe(&b, &Handler::Hear);
    event.Raise(TypeIdOf<First>(), {});
    // By now b is gone and c is subscribed, so this report reaches a and then c.
    event.Raise(TypeIdOf<Second>(), {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:second", "c:second"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(SystemResolvedEvent, AHandlerIsTheObjectAndMemberPair) {
    std::vector<std::string> log;
    SystemResolvedEvent event;
    Handler a{"a", &log, {}};
    event.Subscribe(&a, &Handler::Hear);
    event.Subscribe(&a, &Handler::Other);
    EXPECT_TRUE(event.Unsubscribe(&a, &Handler::Hear));
    // The pair is already gone, so removing it again returns false, and the Other subscription of
    // the same object is untouched.
    EXPECT_FALSE(event.Unsubscribe(&a, &Handler::Hear));
    event.Raise(TypeIdOf<First>(), {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:other"}));
    EXPECT_TRUE(event.Unsubscribe(&a, &Handler::Other));
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
