#pragma once
// The game's interface event system: it follows the touch layer's fingers right after the input
// manager has stepped them, so the screens' buttons take taps and clicks (and scripted taps), and
// it is locked while the input manager holds interface input off.
#include "apps/ui/UiInputLock.hpp"
#include "level/input/InputManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/ui/EventSystem.hpp"

namespace kq::apps {

class GameEventSystem final : public di::IInitializable, public di::ITickable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::ITickable, di::IDisposable>;
    using Inject = di::Deps<lib::input::InputManager&>;
    explicit GameEventSystem(lib::input::InputManager& input) : input_(input) {}

    void Initialize() override {
        events_.Attach(input_.Touch());
        WireUiInputLock(input_, events_);
    }
    void Tick() override { events_.Update(input_.Touch()); }
    void Dispose() override {
        input_.SetUiEventSystem(nullptr);
        events_.Detach();
    }
    ui::EventSystem& Events() { return events_; }

private:
    lib::input::InputManager& input_;
    ui::EventSystem events_;
};

}  // namespace kq::apps
