/*
 * Shows and hides a loading canvas and reports each stage as a LoadingScreenSignal. A show locks
 * input, presents the canvas and ends in OnVisible; a hide runs the hide transition and ends in
 * OnHidden, which unlocks input. A hide that arrives while the canvas is still appearing is kept
 * in hideWhenAppeared_ and carried out by OnVisible. If no canvas can be presented or hidden, a
 * one-frame routine calls the same end methods, so callers still get their callback and signals.
 */
#include "ui/framework/LoadingScreen.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/storyboard/Navigator.hpp"

namespace qb::ui::framework {

using kq::lib::signals::ChangeInputStateSignal;
using Event = kq::lib::signals::LoadingScreenSignal::Event;

void LoadingScreenCanvasController::Setup(LoadingScreenCanvasCallbackDelegate visible,
                                          LoadingScreenCanvasCallbackDelegate hidden) {
    if (visible) OnLoadingScreenVisible.AddListener(std::move(visible));
    if (hidden) OnLoadingScreenHidden.AddListener(std::move(hidden));
}

void LoadingScreen::Awake() {
    // A screen nested under a parent is not marked to survive scene changes itself.
    if (GetTransform().Parent() == nullptr) {
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->DontDestroyOnLoad(GetGameObject());
    }
    OnWillPresentInitial.AddListener([this](const storyboard::StoryboardTransition& transition) {
        auto* canvas = dynamic_cast<LoadingScreenCanvasController*>(transition.destination);
        if (canvas == nullptr) return;
        canvasController_ = engine::ObjectRef<LoadingScreenCanvasController>(canvas);
        canvas->Setup([this] { OnVisible(); }, [this] { OnHidden(); });
    });
}

void LoadingScreen::ShowLoadingScreen(std::function<void()> didAppearCallback) {
    // A show while already shown is ignored, and its callback is neither kept nor called.
    if (isShown_) return;
    if (appearing_ && hideWhenAppeared_) {
        // Shown again before the kept hide ran: the appearing canvas stays, its input lock with it.
        hideWhenAppeared_ = false;
        Fire(Event::WillAppear);
        isShown_ = true;
        onDidAppearCallback_ = std::move(didAppearCallback);
        return;
    }
    // This lock is released in OnHidden, so each path past this point has to end there.
    signalBus_->Fire(ChangeInputStateSignal(false));
    Fire(Event::WillAppear);
    isShown_ = true;
    onDidAppearCallback_ = std::move(didAppearCallback);
    appearing_ = true;
    hideWhenAppeared_ = false;
    storyboard::Navigator* navigator = GetNavigator();
    if (navigator == nullptr || navigator->PresentInitial(*this) == nullptr) {
        // Nothing to show: the screen counts as shown a frame later, so the scene switch goes on.
        engine::Log::Error("The loading screen could not present its canvas.");
        StartRoutine(AfterAFrame([this] { OnVisible(); }));
    }
}

void LoadingScreen::HideLoadingScreen() {
    if (!isShown_) return;
    Fire(Event::WillHide);
    isShown_ = false;
    // Show followed at once by hide gives WillAppear, WillHide, DidAppear and then DidHide: the
    // transition waits until the canvas has appeared.
    if (appearing_) {
        hideWhenAppeared_ = true;
        return;
    }
    FireHideEdge();
}

void LoadingScreen::FireHideEdge() {
    LoadingScreenCanvasController* canvas = canvasController_.Get();
    if (canvas == nullptr || !canvas->PerformTransition(TRANSITION_LOADINGSCREEN_HIDE)) {
        // No canvas to take away: hidden a frame later, as a shown one would be.
        StartRoutine(AfterAFrame([this] { OnHidden(); }));
    }
}

void LoadingScreen::OnVisible() {
    // Cleared before the callback runs, so a HideLoadingScreen called from it starts the
    // transition at once instead of being kept.
    appearing_ = false;
    Fire(Event::DidAppear);
    // The callback is moved out first, so one that shows the screen again can store a new callback
    // without it being overwritten here.
    auto callback = std::move(onDidAppearCallback_);
    onDidAppearCallback_ = nullptr;
    if (callback) callback();
    if (hideWhenAppeared_) {
        hideWhenAppeared_ = false;
        FireHideEdge();
    }
}

void LoadingScreen::OnHidden() {
    signalBus_->Fire(ChangeInputStateSignal(true));
    Fire(Event::DidHide);
}

engine::Routine LoadingScreen::AfterAFrame(std::function<void()> then) {
    co_await engine::NextFrame{};
    then();
}

void LoadingScreen::Fire(Event event) { signalBus_->Fire(kq::lib::signals::LoadingScreenSignal(event)); }

}  // namespace qb::ui::framework
