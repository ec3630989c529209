// The interface lock end to end: a screen that turns interface input off through the signal bus
// cancels the press in progress and no press starts until input is on again; a second request
// keeps it off until both are released.
#include <gtest/gtest.h>

#include "apps/ui/UiInputLock.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "platform/input/Finger.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

using kq::lib::signals::ChangeInputStateSignal;

input::Finger FingerAt(engine::Vector2 p) {
    input::Finger f;
    f.ScreenPosition = f.StartScreenPosition = f.LastScreenPosition = p;
    return f;
}

TEST(UiInputLock, TheInputManagersInterfaceSwitchLocksTheEventSystem) {
    uitest::UiScene scene;
    auto& canvas = scene.AddCanvas();
    canvas.GetGameObject().AddComponent<ui::GraphicRaycaster>();
    auto& button = scene.AddImage(canvas.GetGameObject(), "button", {0, 0}, {100, 100}, engine::Color::White())
                       .GetGameObject()
                       .AddComponent<ui::Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });

    di::SignalBus bus;
    bus.DeclareSignal<ChangeInputStateSignal>();
    bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
    bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
    input::TouchInput touch;
    kq::lib::input::InputManager manager(bus, touch);
    manager.Initialize();
    ui::EventSystem events;
    kq::apps::WireUiInputLock(manager, events);
    EXPECT_FALSE(events.InputLocked());

    events.OnFingerDown(FingerAt({50, 50}));
    EXPECT_TRUE(button.IsPressed());
    bus.Fire(ChangeInputStateSignal(false, std::nullopt));
    EXPECT_TRUE(events.InputLocked());
    EXPECT_FALSE(button.IsPressed()) << "the press in progress is cancelled";
    events.OnFingerUp(FingerAt({50, 50}));
    EXPECT_EQ(clicks, 0);
    bus.Fire(ChangeInputStateSignal(false, std::nullopt));  // a second request
    bus.Fire(ChangeInputStateSignal(true, std::nullopt));
    events.OnFingerDown(FingerAt({50, 50}));
    events.OnFingerUp(FingerAt({50, 50}));
    EXPECT_EQ(clicks, 0) << "one request still holds the lock";
    bus.Fire(ChangeInputStateSignal(true, std::nullopt));
    EXPECT_FALSE(events.InputLocked());
    events.OnFingerDown(FingerAt({50, 50}));
    events.OnFingerUp(FingerAt({50, 50}));
    EXPECT_EQ(clicks, 1);

    // Wired while the lock is on: locked at once.
    bus.Fire(ChangeInputStateSignal(false, std::nullopt));
    ui::EventSystem later;
    kq::apps::WireUiInputLock(manager, later);
    EXPECT_TRUE(later.InputLocked());
    kq::apps::WireUiInputLock(manager, events);  // the wiring goes back to the first before `later` ends
    manager.Dispose();
}

}  // namespace
