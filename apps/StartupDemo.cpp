/*
 * Drives the ordered start-up service and the state machine by hand on one signal bus and prints
 * what they announce, so the order of events can be read from standard output. The start-up half
 * uses fake items whose work is counted in frames: a frame loop hook advances them and the service
 * ticks in the same loop. The machine half walks a few empty states and one input-changing state
 * through PushPop, Push and Pop moves. Both halves share the bus, so the signals are declared
 * before either runs, and each half unsubscribes its handlers before it returns.
 */
#include "apps/StartupDemo.hpp"

#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/ChangeInputState.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "foundation/startup/ParallelInitGroup.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"

namespace {

using namespace kq::lib;

// A start-up item that needs a fixed number of frames and reports success on the last one.
class DemoItem : public startup::IOrderedInitItem {
public:
    DemoItem(std::string name, int frames) : name_(std::move(name)), frames_(frames) {}

    // The cast comes before the division, as integers would give 0 until the last frame; with 4
    // frames, 1 done gives 0.25. frames_ is the divisor, so it must be above zero.
    float LoadingProgress() const override { return static_cast<float>(done_) / static_cast<float>(frames_); }
    std::string LoadingMessage() const override { return "Loading " + name_; }
    // Keeps the success callback for Advance to call later and ignores the failure one, since this
    // item never fails. Resetting done_ lets the same item be loaded again from the start.
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure) override {
        onSuccess_ = std::move(onSuccess);
        done_ = 0;
    }
    // One frame of work.
    void Advance() {
        // An item not started, or already finished, has no callback and its count stays as it is.
        // With 3 frames, the first two calls stop here and the third goes on to report.
        if (!onSuccess_ || ++done_ < frames_) return;
        // The member is emptied before the call, so success is reported once per start, and a
        // StartLoading made from inside the callback is not wiped afterwards. The explicit null is
        // needed because a moved-from callback may not be empty.
        auto onSuccess = std::move(onSuccess_);
        onSuccess_ = nullptr;
        onSuccess();
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int frames_;
    int done_ = 0;
    startup::OnSuccess onSuccess_;
};

void RunStartup(di::SignalBus& bus) {
    std::cout << "-- ordered start-up: settings, then {audio, texts} as one group\n";
    auto settings = std::make_shared<DemoItem>("settings", 3);
    auto audio = std::make_shared<DemoItem>("audio", 4);
    auto texts = std::make_shared<DemoItem>("texts", 2);
    auto group = std::make_shared<startup::ParallelInitGroup>(
        std::vector<std::shared_ptr<startup::IOrderedInitItem>>{audio, texts}, false);

    // Only the address of key is used, to name these subscriptions when they are removed.
    int key = 0;
    bus.Subscribe<startup::OrderedInitStatusSignal>(&key, [](const startup::OrderedInitStatusSignal& s) {
        std::cout << "frame " << engine::Time::FrameCount() << ": OrderedInitStatusSignal(" << s.PercentageProgress()
                  << ", \"" << s.StatusMessage() << "\", completed " << s.IsLoadingCompleted() << ", error "
                  << s.HasError() << ")\n";
    });
    bus.Subscribe<startup::OrderedInitItemLoadedSignal>(&key, [&](const startup::OrderedInitItemLoadedSignal& s) {
        // The group is not a DemoItem, so it is told apart by pointer before the static_cast; a
        // new item of another type would need its own case here.
        const std::string name = s.Item() == group ? "group" : static_cast<DemoItem*>(s.Item().get())->Name();
        std::cout << "frame " << engine::Time::FrameCount() << ": OrderedInitItemLoadedSignal(" << name << ")\n";
    });

    // Each frame the items work first, then the service announces the progress.
    engine::FrameLoop loop;
    startup::OrderedItemService service(bus);
    loop.AddHook([&] {
        for (DemoItem* item : {settings.get(), audio.get(), texts.get()}) item->Advance();
    });
    loop.AddTickable(service);
    service.StartOrderedInitialization({settings, group});
    // The limit ends the demo even if the service never completes. The items ask for 3, 4 and 2
    // frames, 9 in all even one after another, so 20 leaves room.
    for (int frame = 0; frame < 20 && service.IsInProgress(); ++frame) loop.RunFrame();
    // One handler holds references to locals of this function and the bus lives on, so the
    // subscriptions must end here.
    bus.Unsubscribe<startup::OrderedInitStatusSignal>(&key);
    bus.Unsubscribe<startup::OrderedInitItemLoadedSignal>(&key);
}

class TitleState : public fsm::AbstractState {};
class MenuState : public fsm::AbstractState {};
class PopupState : public fsm::AbstractState {};

// Keeps the order in which the machine yields its stack; an empty stack gives "[]".
std::string StackText(const fsm::FiniteStateMachine& machine) {
    std::string text;
    for (const fsm::IState* state : machine.Stack()) {
        text += (text.empty() ? "" : ", ") + fsm::ShortClassName(state->ToString());
    }
    return "[" + text + "]";
}

void RunMachine(di::SignalBus& bus) {
    std::cout << "-- state machine: push, replace, pop\n";
    int key = 0;
    // A flag the signal leaves unset prints as true, so true can mean either set or not given.
    bus.Subscribe<signals::ChangeInputStateSignal>(&key, [](const signals::ChangeInputStateSignal& s) {
        std::cout << "ChangeInputStateSignal(ui " << s.UiEnabled().value_or(true) << ", gestures "
                  << s.GesturesEnabled().value_or(true) << ")\n";
    });
    auto title = std::make_shared<TitleState>();
    auto menu = std::make_shared<MenuState>();
    auto popup = std::make_shared<PopupState>();
    auto lockInput = std::make_shared<fsm::ChangeInputState>(bus);
    fsm::FiniteStateMachine machine(title);
    machine.AddState(menu);
    machine.AddState(popup);
    machine.AddState(lockInput);
    // The follow-up move is set before the machine starts: when lockInput finishes, it leads on to
    // popup, which is why no call below asks for popup.
    lockInput->Setup(false).SetFinished(fsm::Transition(lockInput.get(), popup.get(), fsm::Mode::PushPop));
    machine.Transitioned().Add([&machine](const fsm::Transition& t) {
        std::cout << "Transitioned " << fsm::ShortClassName(t.From()->ToString()) << " --> " << fsm::ShortClassName(t.To()->ToString())
                  << " (" << EnumText(t.TransitionMode()) << "), stack " << StackText(machine) << "\n";
    });
    std::cout << "start, stack " << StackText(machine) << "\n";
    machine.Start();
    machine.DoTransition<MenuState>(fsm::Mode::PushPop);
    // This one request can print two moves, the one into lockInput and then its own follow-up to
    // popup.
    machine.DoTransition(fsm::Transition(menu.get(), lockInput.get(), fsm::Mode::Push));
    machine.DoTransition<MenuState>(fsm::Mode::Pop);
    machine.DoPopTransition();
    bus.Unsubscribe<signals::ChangeInputStateSignal>(&key);
}

}  // namespace

void RunStartupDemo() {
    di::SignalBus bus;
    bus.DeclareSignal<startup::OrderedInitStatusSignal>();
    bus.DeclareSignal<startup::OrderedResetStatusSignal>();
    bus.DeclareSignal<startup::OrderedInitItemLoadedSignal>();
    bus.DeclareSignal<signals::ChangeInputStateSignal>();
    // Flags print as true and false instead of 1 and 0; the setting stays on std::cout after this
    // function returns.
    std::cout << std::boolalpha;
    RunStartup(bus);
    RunMachine(bus);
}
