// The scene components around the fly-to service: the object emitter's flights to a target, the
// panel manager that lets only the focused panel receive flights, and the navigation-bar button
// whose target is handed out.
#include "tests/ui/doobering/DooberFixture.hpp"

#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/doobering/MenuPanelDooberTriggerManager.hpp"
#include "ui/doobering/MetagameNavBarDooberTargetInjector.hpp"
#include "ui/doobering/TransformDooberingEmitter.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"

namespace doobertest {
namespace {

class DooberSceneComponentsTest : public DooberFixture {
protected:
    // Takes the fixture's loop, so it is built after the base class and destroyed before it.
    tween::TweenManager tweens{loop};
};

// The arrival callback runs per object, the completion once per flight: two objects give 2
// arrivals and 1 completion.
TEST_F(DooberSceneComponentsTest, TwoObjectsArriveOneAfterTheOtherAndCompleteTheFlightOnce) {
    auto& canvasObject = scenes.CreateObject("FlyCanvas");
    auto& canvas = canvasObject.AddComponent<::ui::Canvas>();
    auto& targetObject = scenes.CreateObject("Counter", canvasObject.GetTransform());
    targetObject.GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    auto& target = targetObject.AddComponent<DooberTarget>();
    int arrivals = 0;
    target.onTrigger = [&] { ++arrivals; };
    auto& emitter = canvasObject.AddComponent<TransformDooberingEmitter>();
    emitter.canvas = &canvas;
    emitter.dooberTarget = &target;
    emitter.duration = 0.5f;

    auto& first = scenes.CreateObject("Model A");
    auto& second = scenes.CreateObject("Model B");
    auto objects = std::make_shared<TransformDooberPayload>(first.GetTransform());
    objects->Add(TransformDooberPayload(second.GetTransform()));
    // Taken while the object is alive and tested after the flight. A plain reference could not be
    // used for that, since the emitter destroys what has arrived.
    const engine::ObjectRef<engine::GameObject> firstRef(first);
    int completions = 0;
    emitter.preDelay = 0.0f;
    emitter.StartDoobering(objects, [&] { ++completions; });
    // The flag and the count are already set when StartDoobering returns, before any frame has
    // run.
    EXPECT_TRUE(emitter.IsDoobering);
    EXPECT_EQ(emitter.dooberObjectCount, 2);
    EXPECT_EQ(first.GetTransform().Parent(), &canvasObject.GetTransform()) << "moved under the emitter's canvas";
    // Halfway through the 0.5 s flight nothing has arrived, but the object has already begun to
    // shrink.
    RunSeconds(0.25);
    EXPECT_EQ(arrivals, 0);
    EXPECT_LT(first.GetTransform().LocalScale().x, 1.0f);
    // 0.25 + 0.35 = 0.6 s in total, which leaves 0.1 s beyond the duration for the second object
    // to follow the first.
    RunSeconds(0.35);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(emitter.IsDoobering);
    EXPECT_FALSE(firstRef) << "an arrived object is destroyed";

    // An object flown with a pre-delay arrives after it; an emitter given nothing alive reports at once.
    auto& third = scenes.CreateObject("Model C");
    // Delay and duration add up: 0.5 + 0.5 = 1.0 s. At 0.75 s the arrivals are still 2, at 1.1 s
    // they are 3. The same emitter is used again, which works because its first flight has ended.
    emitter.preDelay = 0.5f;
    emitter.StartDoobering(std::make_shared<TransformDooberPayload>(third.GetTransform()), [&] { ++completions; });
    RunSeconds(0.75);
    EXPECT_EQ(arrivals, 2);
    RunSeconds(0.35);
    EXPECT_EQ(arrivals, 3);
    EXPECT_EQ(completions, 2);
    auto& goneObject = scenes.CreateObject("Gone");
    auto gone = std::make_shared<TransformDooberPayload>(goneObject.GetTransform());
    // The payload still lists one object, but after this frame its reference is empty.
    scenes.Destroy(goneObject);
    loop.RunFrame();
    emitter.StartDoobering(gone, [&] { ++completions; });
    // No frame runs between the start and this check, so the completion has to come from inside
    // StartDoobering. Otherwise a caller would wait for a flight with nothing in it.
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(emitter.IsDoobering);
}

TEST_F(DooberSceneComponentsTest, OnlyTheFocusedPanelsTriggersReceiveFlights) {
    // Declared before the managers below are given the bus.
    bus.DeclareSignal<qb::ui::metagame::PanelFocusChangedSignal>();
    struct Panel {
        qb::ui::metagame::PanelMenuCanvasController* controller;
        DooberTrigger* trigger;
    };
    std::vector<Panel> panels;
    for (const char* name : {"Shop", "Village"}) {
        auto& panel = scenes.CreateObject(name);
        // The panel stays inactive while its parts are added and wired. A trigger that becomes
        // enabled without a payload type logs an error and does not register, so the type must be
        // set before the panel is switched on.
        panel.SetActive(false);
        auto* controller = &panel.AddComponent<qb::ui::metagame::PanelMenuCanvasController>();
        auto& counter = scenes.CreateObject(std::string(name) + " coins", panel.GetTransform());
        auto& trigger = counter.AddComponent<DooberTrigger>();
        trigger.Construct(&service);
        trigger.payloadType = KindOf<CoinDooberPayload>();
        trigger.emitters.push_back(&counter.AddComponent<RecordingEmitter>());
        panel.AddComponent<MenuPanelDooberTriggerManager>().Construct(bus);
        panel.SetActive(true);
        panels.push_back({controller, &trigger});
    }
    // Enabling the panel is not enough: the manager keeps its triggers off until a focus signal
    // names its controller.
    EXPECT_FALSE(panels[0].trigger->IsActive);
    service.Trigger(std::make_shared<CoinDooberPayload>(1), nullptr);
    EXPECT_TRUE(Emitter(*panels[0].trigger).started.empty()) << "no panel in focus yet";

    // The signal carries the controller pointer, here that of the second panel. Its emitter
    // receives only amount 2, so the flight requested before any panel had focus is not made up
    // for later.
    bus.Fire(qb::ui::metagame::PanelFocusChangedSignal(panels[1].controller, "Village", 2, true));
    service.Trigger(std::make_shared<CoinDooberPayload>(2), nullptr);
    EXPECT_TRUE(Emitter(*panels[0].trigger).started.empty());
    EXPECT_EQ(Emitter(*panels[1].trigger).started, (std::vector<std::string>{"CoinDooberPayload->Amount: 2"}));
    // Ends the flight, so that the emitter is idle again. A busy emitter would be skipped anyway,
    // and the last check could not tell that apart from lost focus.
    Emitter(*panels[1].trigger).Finish();

    // No signal tells Village that it lost focus. Its manager has to switch off on seeing another
    // panel's controller gain it.
    bus.Fire(qb::ui::metagame::PanelFocusChangedSignal(panels[0].controller, "Shop", 0, true));
    service.Trigger(std::make_shared<CoinDooberPayload>(3), nullptr);
    EXPECT_EQ(Emitter(*panels[0].trigger).started.size(), 1u);
    EXPECT_EQ(Emitter(*panels[1].trigger).started.size(), 1u) << "the panel that lost focus gets nothing";
}

// With five items the valid numbers are 0 to 4, so 7 becomes 4 and -2 becomes 0.
TEST_F(DooberSceneComponentsTest, TheButtonNumberIsClampedToTheItemsAndTheFirstTargetUnderItIsHandedOut) {
    auto& screen = scenes.CreateObject("MainScreen");
    auto& controller = screen.AddComponent<qb::ui::metagame::MetagameCanvasController>();
    std::vector<::ui::Button*> buttons;
    std::vector<DooberTarget*> targets;
    for (int i = 0; i < 5; ++i) {
        auto& item = scenes.CreateObject("Item" + std::to_string(i), screen.GetTransform());
        buttons.push_back(&item.AddComponent<::ui::Button>());
        auto& icon = scenes.CreateObject("Icon", item.GetTransform());
        targets.push_back(&icon.AddComponent<DooberTarget>());
        // Item 4 holds an inactive target first and an active one second. Only the first is in
        // targets, so the case that clamps to 4 fails if inactive objects are passed over.
        if (i == 4) {
            icon.SetActive(false);  // inactive targets count too
            scenes.CreateObject("Second", item.GetTransform()).AddComponent<DooberTarget>();
        }
    }
    // The bar must know its buttons before an injector's frame runs, since the number is resolved
    // against them.
    controller.BottomNavBar().Setup(buttons, nullptr, 100.0f);
    struct Case {
        int selected;
        int expected;
    };
    // Each case adds a new injector and sets its number and callback before the frame, because the
    // target is handed out while that frame runs.
    for (const Case c : {Case{7, 4}, Case{-2, 0}, Case{2, 2}}) {
        auto& injectorObject = scenes.CreateObject("Injector", screen.GetTransform());
        auto& injector = injectorObject.AddComponent<MetagameNavBarDooberTargetInjector>();
        injector.SelectedButtonNumber = c.selected;
        DooberTarget* handed = nullptr;
        injector.onDooberTargetAvailable = [&](DooberTarget& target) { handed = &target; };
        loop.RunFrame();
        EXPECT_EQ(handed, targets[static_cast<std::size_t>(c.expected)]) << "button " << c.selected;
    }
    // This object has no canvas controller above it. The injector must stay silent and must not
    // fail.
    auto& outside = scenes.CreateObject("Outside");
    auto& lone = outside.AddComponent<MetagameNavBarDooberTargetInjector>();
    bool called = false;
    lone.onDooberTargetAvailable = [&](DooberTarget&) { called = true; };
    loop.RunFrame();
    EXPECT_FALSE(called) << "without a main screen above it, nothing is handed out";
}

}  // namespace
}  // namespace doobertest
