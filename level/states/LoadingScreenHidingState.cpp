/*
 * Resets the camera, asks the loading screen to hide and takes Finished on its DidHide event. When
 * the screen is not shown, the transition is taken inside Enter without subscribing. Every way out
 * of the wait runs Unsubscribe, which does nothing if no subscription was made.
 */
#include "level/states/LoadingScreenHidingState.hpp"

#include "foundation/signals/LoadingScreenSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

using lib::signals::LoadingScreenSignal;

LoadingScreenHidingState::LoadingScreenHidingState(di::SignalBus& signalBus, lib::scenes::ILoadingScreen& loadingScreen,
                                                   CameraRigManager& cameraRigManager)
    : signalBus_(signalBus), loadingScreen_(loadingScreen), cameraRigManager_(cameraRigManager) {}

LoadingScreenHidingState::~LoadingScreenHidingState() { LoadingScreenHidingState::Dispose(); }

void LoadingScreenHidingState::Enter() {
    // Done before the screen is told to hide, so the board is not uncovered with the camera still
    // elsewhere.
    cameraRigManager_.ResetPositionToTopOfRack();
    // Hiding a screen that is not shown reports nothing, so there is nothing to wait for.
    if (!loadingScreen_.IsShown()) {
        TakeTransition(finiteStateMachine_, Finished(), "LoadingScreenHidingState", "Finished");
        return;
    }
    // Subscribed before the hide request, so a DidHide fired during that call is not missed.
    signalBus_.Subscribe<LoadingScreenSignal>(this, &LoadingScreenHidingState::OnLoadingScreen);
    subscribed_ = true;
    loadingScreen_.HideLoadingScreen();
}

void LoadingScreenHidingState::Leave() { Unsubscribe(); }

void LoadingScreenHidingState::Dispose() { Unsubscribe(); }

void LoadingScreenHidingState::Unsubscribe() {
    if (subscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<LoadingScreenSignal>(this, &LoadingScreenHidingState::OnLoadingScreen);
    }
    subscribed_ = false;
}

void LoadingScreenHidingState::OnLoadingScreen(const LoadingScreenSignal& signal) {
    // Other loading screen events leave the subscription in place and the wait goes on.
    if (signal.GetEvent() != LoadingScreenSignal::Event::DidHide) return;
    Unsubscribe();
    TakeTransition(finiteStateMachine_, Finished(), "LoadingScreenHidingState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
