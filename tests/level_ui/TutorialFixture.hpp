/*
 * Lets tests drive the real tutorial controllers without loading their templates. When the
 * navigator adds a dialog or popup, the inject hook builds and wires its child objects by hand and
 * records the controller, while signals sent over the container's bus end up in the logs. Screens
 * appear only after some frames, so a test asks for one, runs Frames and then looks at the
 * recorded controllers or at RootsOf. The state classes write to a log owned by the test, which
 * makes the order of a machine's path comparable as plain text.
 */
#pragma once
// The tutorial's screens over a navigator (dialog with its panel, popup with a close button and a
// content root, shade), a container whose bus declares the tutorial's signals and records them, a
// machine of recording states, and a log capture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/FTUEBackgroundHideSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level_ui/tutorial/FTUEBackgroundShadeCanvasController.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"

namespace tutorialtest {

namespace ftue = kq::qb::ftue;
namespace fsm = kq::lib::fsm;
using Log = std::vector<std::string>;

class LogCapture final : public engine::ILogSink {
public:
    // The log is handed this object's address, so the destructor must take it out again. The
    // capture therefore covers exactly its own scope: create it before the call whose errors are
    // to be counted.
    LogCapture() { engine::Log::AddSink(this); }
    ~LogCapture() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override {
        // Entries of other levels are dropped, so a warning does not disturb a count of errors.
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
    }
    std::vector<std::string> errors;
};

// A state that writes its name when entered and, when told to, follows its Finished at once.
class StepState : public fsm::SequenceableState {
public:
    // The log is held by reference and must outlive the state. With passThrough false the state
    // stays current, which gives a test machine a place to stop.
    StepState(std::string name, Log& log, bool passThrough = true) : name_(std::move(name)), log_(log), passThrough_(passThrough) {}
    void Enter() override {
        // The name is written before Finished is taken, so the log keeps the right order even when
        // the next state is entered inside that call.
        log_.push_back(name_);
        if (passThrough_) TakeFinished();
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    Log& log_;
    bool passThrough_;
};
// An anchor of its own class, and one derived from it.
class AnchorState : public StepState {
public:
    using StepState::StepState;
};
// Lets a test check that a search for AnchorState also finds a state of a derived class.
class DerivedAnchorState : public AnchorState {
public:
    using AnchorState::AnchorState;
};

// The popup's character, recording its triggers.
class RecordingCharacter final : public ::qb::ui::sequences::IGrulk3DRenderer {
public:
    void Spawn(kq::qb::bubbleshooter::GrulkCharacter, kq::qb::bubbleshooter::GrulkAnimationParameters) override {}
    engine::Transform& RendererTransform() override { return *transform; }
    void SetAnimationTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters parameter) override { triggers.push_back(parameter); }
    std::vector<kq::qb::bubbleshooter::GrulkAnimationParameters> triggers;
    // Null until BuildPopup sets it, and RendererTransform dereferences it, so a popup has to be
    // built first.
    engine::Transform* transform = nullptr;
};

struct TutorialScreens : navtest::Navigation {
    TutorialScreens() {
        registry.Register<ftue::FTUEMessageCanvasController>(ftue::FTUEMessageCanvasController::FullName);
        registry.Register<ftue::FTUEPopupCanvasController>(ftue::FTUEPopupCanvasController::FullName);
        registry.Register<ftue::FTUEBackgroundShadeCanvasController>(ftue::FTUEBackgroundShadeCanvasController::FullName);
        navigator.RegisterClassName<ftue::FTUEMessageCanvasController>(ftue::FTUEMessageCanvasController::FullName);
        navigator.RegisterClassName<ftue::FTUEPopupCanvasController>(ftue::FTUEPopupCanvasController::FullName);
        navigator.RegisterClassName<ftue::FTUEBackgroundShadeCanvasController>(ftue::FTUEBackgroundShadeCanvasController::FullName);
        // The three tutorial names must be the same FullName values as in the registrations above,
        // since they tie class and template together.
        navigator.SetScreenTemplates({{"Test.RecordingScreen", "recording"},
                                      {ftue::FTUEMessageCanvasController::FullName, "FTUEMessageCanvas"},
                                      {ftue::FTUEPopupCanvasController::FullName, "FTUEPopupCanvas"},
                                      {ftue::FTUEBackgroundShadeCanvasController::FullName, "FTUEBackgroundShadeCanvas"}});
        // Any other component passes through untouched; the shade has no branch here because the
        // fixture wires no parts for it. The hook captures this, so the fixture must stay at its
        // address.
        inject = [this](engine::Component& added) {
            if (auto* dialog = dynamic_cast<ftue::FTUEMessageCanvasController*>(&added)) BuildDialog(*dialog);
            if (auto* popup = dynamic_cast<ftue::FTUEPopupCanvasController*>(&added)) BuildPopup(*popup);
        };
        auto& bus = container.Bus();
        bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
        // Declared without a subscription here, like the input state signal below, so neither
        // shows up in the signals log.
        bus.DeclareSignal<kq::lib::signals::FTUEBackgroundHideSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        bus.Subscribe<kq::lib::signals::FTUEStateEnterSignal>(&signals, [this] { signals.push_back("enter"); });
        // Subscribed under the address of dialogs, yet it writes to signals: enter and leave share
        // one log in the order they were fired.
        bus.Subscribe<kq::lib::signals::FTUEStateLeaveSignal>(&dialogs, [this] { signals.push_back("leave"); });
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            &sounds, [this](const kq::lib::audio::PlayAudioEventSignal& s) { sounds.push_back(s.AudioEventId()); });
        // The navigator belongs to the base class and so outlives the container that refers to it.
        container.Bind<storyboard::Navigator>().FromInstance(navigator);
    }

    void BuildDialog(ftue::FTUEMessageCanvasController& dialog) {
        engine::GameObject& root = dialog.GetGameObject();
        auto& panelObject = scenes.CreateObject("Panel", root.GetTransform());
        auto& message = scenes.CreateObject("Message", panelObject.GetTransform());
        auto& hint = scenes.CreateObject("Continue", panelObject.GetTransform());
        auto& mask = scenes.CreateObject("Mask", panelObject.GetTransform());
        auto& arrow = scenes.CreateObject("Arrow", panelObject.GetTransform());
        auto& anchor = scenes.CreateObject("Anchor", panelObject.GetTransform());
        auto& panel = panelObject.AddComponent<ftue::FTUEDialogPanel>();
        panel.messageText = &message.AddComponent<ui::Label>();
        panel.continueText = &hint.AddComponent<ui::Label>();
        panel.backgroundWithMask = &mask.AddComponent<ui::Image>();
        panel.pointingArrow = &arrow.AddComponent<ui::RectTransform>();
        panel.dialogAnchor = &anchor.AddComponent<ui::RectTransform>();
        dialog.dialogPanel = &panel;
        // Entries are added but not removed when a screen goes. Use RootsOf to ask what is still
        // alive, and do not follow an entry once its screen has been destroyed.
        dialogs.push_back(&dialog);
    }
    void BuildPopup(ftue::FTUEPopupCanvasController& popup) {
        engine::GameObject& root = popup.GetGameObject();
        popup.closeButton = &scenes.CreateObject("Close", root.GetTransform()).AddComponent<ui::Button>();
        popup.headline = &scenes.CreateObject("Headline", root.GetTransform()).AddComponent<ui::Label>();
        popup.description = &scenes.CreateObject("Description", root.GetTransform()).AddComponent<ui::Label>();
        popup.contentRoot = &scenes.CreateObject("Content", root.GetTransform());
        // One character serves every popup: its transform is that of the popup built last, and its
        // triggers add up over all of them.
        character.transform = &root.GetTransform();
        popup.grulkRenderer = &character;
        popups.push_back(&popup);
    }

    // The roots alive of class T, in presentation order.
    template <class T>
    std::vector<T*> RootsOf() const {
        std::vector<T*> found;
        for (auto* root : navigator.Roots()) {
            // The cast also accepts classes derived from T, and roots of other classes are
            // skipped.
            if (auto* t = dynamic_cast<T*>(root)) found.push_back(t);
        }
        return found;
    }
    void Frames(int n) { loop.RunFrames(n); }

    di::Container container;
    RecordingCharacter character;
    std::vector<ftue::FTUEMessageCanvasController*> dialogs;
    std::vector<ftue::FTUEPopupCanvasController*> popups;
    Log signals;
    std::vector<std::string> sounds;
};

}  // namespace tutorialtest
