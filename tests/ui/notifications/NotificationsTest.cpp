// Badge notifications: the generators' lists, the stored "NotificationsList" text read back by
// the next scene, the listener rules and the badge's look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/OfferItem.hpp"
#include "tests/support/RecordingLabel.hpp"
#include "backend/shop/ShopSignals.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/GrulkUnlockedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "ui/notifications/NotificationGenerators.hpp"
#include "ui/notifications/NotificationsListener.hpp"
#include "ui/notifications/NotificationsManager.hpp"
#include "ui/notifications/ShopSpecialOfferAddedToShopSignal.hpp"

namespace {

using namespace qb::ui::notifications;
using kq::qb::bubbleshooter::GrulkCharacter;
using prefs::PlayerPrefs;

using TestLabel = testsupport::RecordingLabel;

using OfferItem = testsupport::OfferItem;

// Names the six generators whose notification kinds these tests fire. A test that needs a kind
// left undeclared passes a shorter list to NewScene instead.
std::shared_ptr<InGameNotificationsConfiguration> AllGenerators() {
    auto config = std::make_shared<InGameNotificationsConfiguration>();
    config->generators = {"CollectionEventRewardNotificationGenerator", "LevelRewardNotificationGenerator",
                          "StarRewardNotificationGenerator",           "ShopSpecialOfferNotificationGenerator",
                          "ShopSpecialOfferDisplayedNotificationGenerator", "GrulkCollectionNotificationGenerator"};
    return config;
}

// Fixture with one long-lived project bus and a succession of scenes under it. A scene here is a
// child signal bus plus a manager; the engine scene "meta" merely hosts the badge objects and
// stays loaded for the whole test. State passes from one manager to the next through the stored
// text in PlayerPrefs.
class NotificationsTest : public ::testing::Test {
protected:
    NotificationsTest() {
        kq::lib::registry::ClassRegistry registry;
        InGameNotificationsConfiguration::Register(registry);
        // PlayerPrefs is reached through static calls, so each test installs its own in-memory
        // store; otherwise the text saved by one test would be loaded by the first manager of the
        // next.
        PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        // Declared on the project bus, the parent of each scene bus, so that tests can fire them
        // from either level: GrulkUnlockedSignal is fired through the scene in some tests and
        // through the project in others.
        project.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        project.DeclareSignal<kq::lib::signals::GrulkUnlockedSignal>();
        project.DeclareSignal<ShopSpecialOfferAddedToShopSignal>();
        project.DeclareSignal<kq::lib::shop::PurchaseHistoryUpdateSignal>();
        scenes.RegisterScene("meta", 0, {});
        scenes.LoadScene("meta", engine::LoadSceneMode::Additive);
        // The frame lets the scene load complete before a test creates objects in it.
        loop.RunFrame();
    }
    // Listener objects go first, while the buses, the manager and the labels they point to still
    // exist. Destroying takes effect in the frame loop, hence the frame before the members are
    // torn down.
    ~NotificationsTest() override {
        for (auto* object : objects) scenes.Destroy(*object);
        loop.RunFrame();
    }

    // A new scene: its own bus under the project bus and its own manager.
    void NewScene(std::shared_ptr<InGameNotificationsConfiguration> config = AllGenerators()) {
        // The old manager goes before its bus ends, because it was built on a reference to that
        // bus. Its teardown also saves, and the new manager loads that text when constructed, so
        // stored kinds carry over between calls. A test that wants a clean or hand-written state
        // must reset the manager itself, then change the key, and then call this.
        manager.reset();
        EndScene();
        scene = std::make_unique<di::SignalBus>(project);
        manager = std::make_unique<NotificationsManager>(*scene, std::move(config));
    }

    // Ended buses stay allocated: listeners of earlier scenes still hold them.
    void EndScene() {
        // There is no scene on a test's first NewScene call, nor after a test has moved the bus
        // away, so a repeated call does nothing.
        if (!scene) return;
        scene->End();
        ended.push_back(std::move(scene));
    }

    // Builds a badge object with its listener and returns the listener. The object is inactive
    // while it is assembled, so that activation finds the badge, container, counter, bus and
    // manager already in place. The setup callback runs after Construct and before activation,
    // which is the moment to fill fields the listener needs from the start, such as Grulks.
    template <class L>
    L& MakeListener(bool hidden = false, std::function<void(L&)> setup = nullptr) {
        auto& object = scenes.CreateObject("badge");
        object.SetActive(false);
        auto& container = scenes.CreateObject("container");
        auto& badge = object.AddComponent<NotificationBadge>();
        badge.hidden = hidden;
        badge.container = &container;
        // Each label is owned through a pointer, so its address, kept in the badge's counter,
        // stays valid when the vector grows.
        labels.push_back(std::make_unique<TestLabel>());
        badge.counter = labels.back().get();
        auto& listener = object.AddComponent<L>();
        listener.Construct(*scene, manager.get());
        if (setup) setup(listener);
        object.SetActive(true);
        loop.RunFrame();
        // The two vectors are parallel: BadgeShown finds an object's index and reads the container
        // at the same index. Add and remove entries in both together.
        objects.push_back(&object);
        containers.push_back(&container);
        return listener;
    }
    // Reads the active flag of the container that belongs to the listener's object. False is also
    // the answer for a listener that is not in the list, so a listener made without MakeListener
    // would look hidden.
    bool BadgeShown(const engine::Component& listener) const {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (&listener.GetGameObject() == objects[i]) return containers[i]->ActiveSelf();
        return false;
    }

    // Declared first, so it captures from before the other members are built until after they are
    // destroyed.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    // Members are destroyed in reverse order, which the declarations below rely on: the manager
    // goes before its scene bus, and the scene buses, current and ended, go before the project bus
    // they were built on.
    di::SignalBus project;
    std::vector<std::unique_ptr<di::SignalBus>> ended;
    std::unique_ptr<di::SignalBus> scene;
    std::unique_ptr<NotificationsManager> manager;
    engine::SceneManager scenes{loop};
    std::vector<engine::GameObject*> objects;
    std::vector<engine::GameObject*> containers;
    std::vector<std::unique_ptr<TestLabel>> labels;
};

// Follows two stored kinds through a full round trip: fired, saved by the background signal, then
// loaded by the manager of a second scene.
TEST_F(NotificationsTest, NewCharacterIsStoredAtTheBackgroundAndFiredAgainByTheNextScene) {
    NewScene();
    // The game's unlock signal is fired, not the notification; the generator turns it into a
    // GrulkCollectionNotification. The offer below is fired as a notification directly.
    scene->Fire(kq::lib::signals::GrulkUnlockedSignal(static_cast<GrulkCharacter>(7)));
    scene->Fire(ShopSpecialOfferDisplayedNotification("offer_A"));
    scene->Fire(ShopSpecialOfferDisplayedNotification("offer_A"));  // the same id is listed once
    // Going to the background saves while the manager is still alive, so the text can be compared
    // before any teardown writes it again.
    project.Fire(kq::lib::AppWentToBackgroundSignal{});

    // The two arrays run in parallel: types[i] names the kind of notifications[i]. Each element of
    // the second is itself JSON held in a string, hence the escaped quotes. The offer comes first
    // although the character was fired first, which matches the order of the generators in
    // AllGenerators. Kinds with nothing listed have no entry.
    EXPECT_EQ(PlayerPrefs::GetString("NotificationsList"),
              R"({"types":["KQ.QB.UI.Metagame.Notifications.Signals.ShopSpecialOfferDisplayedNotification",)"
              R"("KQ.QB.UI.Metagame.Notifications.Signals.GrulkCollectionNotification"],)"
              R"("notifications":["{\"list\":[{\"payload\":{\"OfferID\":\"offer_A\"}}]}",)"
              R"("{\"list\":[{\"payload\":{\"grulkCharacter\":7}}]}"]})");

    // The next scene: a listener made before the manager loads sees the fired character.
    manager.reset();
    EndScene();
    scene = std::make_unique<di::SignalBus>(project);
    std::vector<GrulkCharacter> fired;
    // Declared by hand because the subscription comes before the manager exists. The manager built
    // afterwards has to cope with a signal that is already declared on its bus.
    scene->DeclareSignal<GrulkCollectionNotification>();
    scene->Subscribe<GrulkCollectionNotification>(
        this, [&](const GrulkCollectionNotification& n) { fired.push_back(n.payload.grulkCharacter); });
    manager = std::make_unique<NotificationsManager>(*scene, AllGenerators());
    EXPECT_EQ(fired, std::vector<GrulkCharacter>{static_cast<GrulkCharacter>(7)});
    // Fatal on null, since the next line dereferences the list.
    ASSERT_NE(manager->GetActiveNotifications<GrulkCollectionNotification>(), nullptr);
    // Loading both lists the character and fires it, so a count of 1 shows that the generator does
    // not add its own fired notification a second time.
    EXPECT_EQ(manager->GetActiveNotifications<GrulkCollectionNotification>()->size(), 1u);
    ASSERT_EQ(manager->GetActiveNotifications<ShopSpecialOfferDisplayedNotification>()->size(), 1u);
    EXPECT_EQ(manager->GetActiveNotifications<ShopSpecialOfferDisplayedNotification>()->at(0).Id, "offer_A");
    // The loaded entry is an active notification; a set flag would mark it as a withdrawal.
    EXPECT_FALSE(manager->GetActiveNotifications<GrulkCollectionNotification>()->at(0).ToRemove);
}

TEST_F(NotificationsTest, SceneEndSavesAndAnEmptyStateIsTwoEmptyLists) {
    NewScene();
    scene->Fire(LevelRewardNotification{});  // not a stored kind
    // Dispose stands for the scene's end and saves just as the background signal does. The level
    // reward is listed at this point but leaves no trace in the text.
    manager->Dispose();
    EXPECT_EQ(PlayerPrefs::GetString("NotificationsList"), R"({"types":[],"notifications":[]})");

    NewScene();
    scene->Fire(kq::lib::signals::GrulkUnlockedSignal(static_cast<GrulkCharacter>(2)));
    manager->ClearAllNotifications();
    // Clearing deletes the key itself instead of writing empty lists; the key returns with the
    // next save, checked below.
    EXPECT_FALSE(PlayerPrefs::HasKey("NotificationsList"));
    // After a clear the kind has no list at all, so the result is null, whereas a kind with a
    // generator and no notifications gives an empty list. Callers must tell the two apart before
    // dereferencing.
    EXPECT_EQ(manager->GetActiveNotifications<GrulkCollectionNotification>(), nullptr);
    manager->Dispose();
    EXPECT_EQ(PlayerPrefs::GetString("NotificationsList"), R"({"types":[],"notifications":[]})");
}

// Two scenes overlap here: the newer manager is built while the older one is still subscribed, and
// the older is torn down afterwards. If that teardown removed subscriptions by kind instead of by
// owner, the counts at the end would be 0.
TEST_F(NotificationsTest, AnOlderScenesEndLeavesTheNewerScenesSubscriptions) {
    NewScene();
    di::SignalBus* olderBus = scene.get();
    auto older = std::move(manager);
    // Moved by hand because EndScene would end the bus now, and the test needs that to happen
    // after the newer scene has started. The raw pointer stays valid since the vector keeps the
    // bus allocated.
    ended.push_back(std::move(scene));
    scene = std::make_unique<di::SignalBus>(project);
    manager = std::make_unique<NotificationsManager>(*scene, AllGenerators());
    older.reset();  // the older scene ends after the newer one has started
    olderBus->End();
    // Covers one signal declared on the project bus and one notification kind that belongs to the
    // scene, as either subscription could be lost separately.
    scene->Fire(kq::lib::signals::GrulkUnlockedSignal(static_cast<GrulkCharacter>(5)));
    scene->Fire(ShopSpecialOfferDisplayedNotification("offer_B"));
    EXPECT_EQ(manager->GetActiveNotifications<GrulkCollectionNotification>()->size(), 1u);
    EXPECT_EQ(manager->GetActiveNotifications<ShopSpecialOfferDisplayedNotification>()->size(), 1u);
}

TEST_F(NotificationsTest, UnreadableStoredStateIsDiscardedWhole) {
    struct Case {
        const char* stored;
        const char* error;
    };
    // The first text holds a readable character entry followed by an unknown type. The expected
    // empty list shows that one bad entry discards the good one before it too. The second text is
    // not JSON at all.
    const std::vector<Case> cases{
        {R"({"types":["KQ.QB.UI.Metagame.Notifications.Signals.GrulkCollectionNotification","Nope"],)"
         R"("notifications":["{\"list\":[{\"payload\":{\"grulkCharacter\":3}}]}","{}"]})",
         "Error deserializing the IG-notifications: unknown notification type Nope."},
        {"{not json", "Error deserializing the IG-notifications: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        manager.reset();  // its save would overwrite the text under test
        PlayerPrefs::SetString("NotificationsList", c.stored);
        // Cleared after the stored text is in place, so the first entry read below comes from the
        // new manager's load.
        log.Clear();
        NewScene();
        EXPECT_TRUE(manager->GetActiveNotifications<GrulkCollectionNotification>()->empty());
        ASSERT_FALSE(log.Entries().empty());
        // rfind with position 0 is a prefix test. For the second case the text after the prefix is
        // left open.
        EXPECT_EQ(log.Entries().front().message.rfind(c.error, 0), 0u) << log.Entries().front().message;
    }
    // A plain name resolves as well as a full one.
    manager.reset();
    PlayerPrefs::SetString("NotificationsList",
                           R"({"types":["GrulkCollectionNotification"],)"
                           R"("notifications":["{\"list\":[{\"payload\":{\"grulkCharacter\":3}}]}"]})");
    NewScene();
    EXPECT_EQ(manager->GetActiveNotifications<GrulkCollectionNotification>()->size(), 1u);
}

TEST_F(NotificationsTest, GeneratorsRemoveWarnAndSkipWithdrawals) {
    NewScene();
    // Both are default-built, yet they count as two separate notifications, and removing the first
    // leaves the second listed.
    LevelRewardNotification first, second;
    scene->Fire(first);
    scene->Fire(second);
    ASSERT_EQ(manager->GetActiveNotifications<LevelRewardNotification>()->size(), 2u);
    std::vector<bool> seen;
    // Subscribed after the two additions, so the vector records just what the removals fire.
    scene->Subscribe<LevelRewardNotification>(this, [&](const LevelRewardNotification& n) { seen.push_back(n.ToRemove); });
    manager->RemoveNotification(first);
    EXPECT_EQ(seen, std::vector<bool>{true});  // fired again, flagged; the generator does not re-add it
    EXPECT_EQ(manager->GetActiveNotifications<LevelRewardNotification>()->size(), 1u);
    log.Clear();
    // The second removal of the same notification finds nothing active: it logs a warning and
    // fires nothing, so the size stays 1.
    manager->RemoveNotification(first);
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "LevelRewardNotificationGenerator tried removing an inactive notification .");

    // A generator list that does not read logs and loads nothing.
    GrulkCollectionNotificationGenerator generator;
    log.Clear();
    // The JSON itself is well formed but the payload lacks grulkCharacter. The missing field makes
    // the list unreadable instead of yielding a default character.
    generator.LoadNotifications("{\"list\":[{\"payload\":{}}]}");
    EXPECT_TRUE(generator.ActiveNotifications().empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message.rfind("Error deserializing the Notifications<", 0), 0u) << log.Entries()[0].message;

    // Offers: one notification per shop item object; the purchase of its catalogue id ends it.
    auto offer = std::make_shared<OfferItem>("offer_1");
    std::vector<std::pair<std::string, bool>> offers;
    scene->Subscribe<ShopSpecialOfferNotification>(
        this, [&](const ShopSpecialOfferNotification& n) { offers.emplace_back(n.Id, n.ToRemove); });
    // The same item object is announced twice. The second signal neither adds to the list nor
    // fires again, which is why the expected sequence holds a single addition for offer_1 followed
    // by its withdrawal.
    project.Fire(ShopSpecialOfferAddedToShopSignal(offer));
    project.Fire(ShopSpecialOfferAddedToShopSignal(offer));
    project.Fire(kq::lib::shop::PurchaseHistoryUpdateSignal("other"));
    EXPECT_EQ(manager->GetActiveNotifications<ShopSpecialOfferNotification>()->size(), 1u);
    project.Fire(kq::lib::shop::PurchaseHistoryUpdateSignal("offer_1"));
    EXPECT_TRUE(manager->GetActiveNotifications<ShopSpecialOfferNotification>()->empty());
    EXPECT_EQ(offers, (std::vector<std::pair<std::string, bool>>{{"offer_1", false}, {"offer_1", true}}));
}

TEST_F(NotificationsTest, BadgeShowsMarkOrNumber) {
    NewScene();
    struct Case {
        int count;
        bool hidden;
        bool shown;
        const char* text;
    };
    // A count of 1 shows the mark and 2 or more shows the number. The hidden row still writes "3"
    // to the label while its container stays off, so the text is updated apart from visibility.
    // Counts of 0 and -1 leave the badge off with the mark as text, and the negative one is also
    // logged.
    const std::vector<Case> cases{{1, false, true, "!"}, {2, false, true, "2"}, {12, false, true, "12"},
                                  {0, false, false, "!"}, {3, true, false, "3"}, {-1, false, false, "!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // A fresh listener for each case, so the text cannot be left over from the case before.
        auto& listener = MakeListener<LevelRewardNotificationListener>(c.hidden);
        log.Clear();
        listener.Badge()->SetCount(c.count);
        EXPECT_EQ(BadgeShown(listener), c.shown);
        EXPECT_EQ(static_cast<TestLabel*>(listener.Badge()->counter)->text, c.text);
        EXPECT_EQ(!log.Entries().empty(), c.count < 0);
    }
}

// Each row makes one listener, then runs its steps in order and reads the badge after each.
TEST_F(NotificationsTest, ListenerRules) {
    NewScene();
    auto offerA = std::make_shared<OfferItem>("A");
    auto offerB = std::make_shared<OfferItem>("B");
    const auto grulk = [](int n) { return static_cast<GrulkCharacter>(n); };
    // The number is captured by value because the returned function runs long after this call has
    // ended; the rest refers to locals of the test that outlive the table.
    const auto unlock = [&](int n) { return [&, n] { project.Fire(kq::lib::signals::GrulkUnlockedSignal(grulk(n))); }; };
    const auto addOffer = [&](std::shared_ptr<OfferItem> item) {
        return [&, item] { project.Fire(ShopSpecialOfferAddedToShopSignal(item)); };
    };
    const auto buy = [&](const char* id) { return [&, id] { project.Fire(kq::lib::shop::PurchaseHistoryUpdateSignal(id)); }; };
    LevelRewardNotification levelA, levelB;
    StarRewardNotification star;
    // The name and the index form the Id: ("event", 0) gives "event-0", the text the table
    // compares.
    CollectionEventRewardNotification eventA("event", 0), eventB("event", 1);

    // Hides the listener's concrete type behind functions, so listeners of different classes fit
    // in one table.
    struct Made {
        NotificationBadge* badge;
        std::function<void()> removeTracked;
        std::function<std::string()> tracked;
    };
    // One action and the badge state expected after it. An empty tracked string means the tracked
    // Id is not compared in that step.
    struct Step {
        std::function<void()> act;  // null: remove the tracked notification
        int count;
        std::string tracked;  // "-" for nothing tracked
    };
    struct Row {
        const char* name;
        // A function and not a finished listener: the loop must first replace the scene, and the
        // listener has to be built on the new bus and manager.
        std::function<Made()> make;
        std::vector<Step> steps;
    };
    const auto made = [](auto& listener) {
        return Made{listener.Badge(), [&listener] { listener.RemoveNotification(); },
                    [&listener] { return listener.TrackedNotification() ? listener.TrackedNotification()->Id : "-"; }};
    };
    // In the collection event row, eventA and eventB bring the count to 2 and the later one is
    // tracked. Removing it gives 1, and tracking does not fall back to eventA, so "-" is expected
    // although eventA still counts.
    const std::vector<Row> rows{
        {"level reward: the first marks, a second is ignored, removing the tracked one clears",
         [&] { return made(MakeListener<LevelRewardNotificationListener>()); },
         {{[&] { scene->Fire(levelA); }, 1, ""}, {[&] { scene->Fire(levelB); }, 1, ""}, {nullptr, 0, "-"}}},
        {"star reward: the same rule",
         [&] { return made(MakeListener<StarRewardNotificationListener>()); },
         {{[&] { scene->Fire(star); }, 1, ""}, {nullptr, 0, "-"}}},
        {"collection event: every one counts and is tracked, a withdrawal subtracts",
         [&] { return made(MakeListener<CollectionEventRewardNotificationListener>()); },
         {{[&] { scene->Fire(eventA); }, 1, "event-0"}, {[&] { scene->Fire(eventB); }, 2, "event-1"}, {nullptr, 1, "-"}}},
        {"all offers: add, or subtract on the purchase",
         [&] { return made(MakeListener<ShopSpecialOfferNotificationListener>()); },
         {{addOffer(offerA), 1, "-"}, {addOffer(offerB), 2, "-"}, {buy("B"), 1, "-"}}},
        {"one offer: only its item, 1 when added and 0 when bought",
         [&] {
             auto& listener = MakeListener<ShopSpecialOfferNotificationListener>();
             // Called on a listener that is already active. From then on offer A is ignored:
             // adding it leaves 0 and buying it leaves 1. Buying B returns the count to 0, but B
             // is still reported as tracked.
             listener.InitializeAsSingleItemListener(offerB, listener.Badge());
             return made(listener);
         },
         {{addOffer(offerA), 0, "-"}, {addOffer(offerB), 1, "B"}, {buy("A"), 1, "B"}, {buy("B"), 0, "B"}}},
        {"characters, empty list: every one",
         [&] { return made(MakeListener<GrulkCollectionNotificationsListener>()); },
         {{unlock(4), 1, "-"}, {unlock(6), 2, "-"}}},
        {"characters, one listed: only it, and it is tracked",
         [&] {
             // The character list goes in through the setup callback, before activation. With
             // exactly one entry the listener tracks its notification, whose Id is the character's
             // number, "4".
             return made(MakeListener<GrulkCollectionNotificationsListener>(
                 false, [&](GrulkCollectionNotificationsListener& l) { l.Grulks = {grulk(4)}; }));
         },
         {{unlock(6), 0, "-"}, {unlock(4), 1, "4"}, {nullptr, 0, "-"}}},
        {"characters, two listed: counted, nothing tracked",
         [&] {
             // With two entries the badge counts 5 and then 4, and the unlisted 7 leaves it at 2.
             // Tracking stays off because no single notification stands for the badge.
             return made(MakeListener<GrulkCollectionNotificationsListener>(
                 false, [&](GrulkCollectionNotificationsListener& l) { l.Grulks = {grulk(4), grulk(5)}; }));
         },
         {{unlock(5), 1, "-"}, {unlock(4), 2, "-"}, {unlock(7), 2, "-"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        manager.reset();  // its save would hand this row the last row's characters
        // The reset above has just saved, so the key must be deleted after it and before NewScene
        // loads.
        PlayerPrefs::DeleteKey("NotificationsList");
        NewScene();
        const auto listener = row.make();
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& step = row.steps[i];
            if (step.act) {
                step.act();
            } else {
                listener.removeTracked();
            }
            EXPECT_EQ(listener.badge->Count(), step.count);
            if (!step.tracked.empty()) {
                EXPECT_EQ(listener.tracked(), step.tracked);
            }
        }
    }
}

TEST_F(NotificationsTest, ListenerStartsFromTheActiveListAndEmptiesItsBadgeWhenDestroyed) {
    NewScene();
    LevelRewardNotification reward;
    scene->Fire(reward);
    // The reward was fired before this listener existed, so its count of 1 can come only from the
    // manager's active list, not from the signal.
    auto& late = MakeListener<LevelRewardNotificationListener>();
    EXPECT_EQ(late.Badge()->Count(), 1);
    EXPECT_TRUE(BadgeShown(late));
    manager->RemoveNotification(reward);
    EXPECT_FALSE(BadgeShown(late));
    // The reward has been removed by now, so a listener made at this point starts at 0.
    auto& later = MakeListener<LevelRewardNotificationListener>();
    EXPECT_EQ(later.Badge()->Count(), 0);

    scene->Fire(LevelRewardNotification{});
    EXPECT_EQ(later.Badge()->Count(), 1);
    scenes.Destroy(later.GetGameObject());
    loop.RunFrame();
    // Takes the destroyed object out of both lists, or the fixture's destructor would destroy it
    // again. It is the last entry because it was made last.
    objects.pop_back();
    containers.pop_back();
    // Destroyed listeners neither count nor hold their subscription.
    EXPECT_EQ(scene->SubscriberCount<LevelRewardNotification>(), 2u);  // the generator and `late`
}

TEST_F(NotificationsTest, ListenerOfAKindNoGeneratorDeclaredLogsAndStaysEmpty) {
    auto config = std::make_shared<InGameNotificationsConfiguration>();
    // With the level generator alone, nothing declares StarRewardNotification on this scene's bus.
    // The listener is expected to log an error naming that kind and leave its badge hidden at 0.
    config->generators = {"LevelRewardNotificationGenerator"};
    NewScene(config);
    log.Clear();
    auto& listener = MakeListener<StarRewardNotificationListener>();
    EXPECT_EQ(listener.Badge()->Count(), 0);
    EXPECT_FALSE(BadgeShown(listener));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().level, engine::LogLevel::Error);
    EXPECT_NE(log.Entries().back().message.find("StarRewardNotification"), std::string::npos) << log.Entries().back().message;
}

}  // namespace
