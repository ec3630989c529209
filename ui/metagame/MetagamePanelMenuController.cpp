/*
 * Keeps the panels' slots, the focused index and the strip's position, and turns swipes and focus
 * requests into moves of that strip. Init comes first, then one AddPanel per panel, then
 * WaitUntilReady; Step, called each frame, reports readiness once no request is open. Both
 * FocusPanel forms and the swipe handler end in UpdatePanelPosition, which sets the target and,
 * unless the move is instant, starts the tween whose value the screen reads. Focus, position and
 * input changes go out as signals.
 */
#include "ui/metagame/MetagamePanelMenuController.hpp"

#include <algorithm>

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace qb::ui::metagame {

using kq::lib::input::SwipeSpeed;
using kq::lib::signals::ChangeInputStateSignal;

MetagamePanelMenuController::MetagamePanelMenuController(di::SignalBus& signalBus) : signalBus_(signalBus) {
    signalBus_.Subscribe<UpdatePanelsPositionSignal>(this, &MetagamePanelMenuController::OnUpdatePanelsPosition);
}

MetagamePanelMenuController::~MetagamePanelMenuController() {
    // A move cut short still gives UI input back.
    if (panelsMoveTween_.IsActive()) panelsMoveTween_.Kill(true);
    // After this, a panel request answered late finds its token dead and does not touch the
    // destroyed controller. The tween has to be completed before, since it is linked to the same
    // lifetime.
    lifetime_.End();
    signalBus_.TryUnsubscribe<UpdatePanelsPositionSignal>(this, &MetagamePanelMenuController::OnUpdatePanelsPosition);
}

void MetagamePanelMenuController::Init(PanelRequest request, float cellWidth) {
    request_ = std::move(request);
    cellWidth_ = cellWidth;
    initialized_ = true;
    panels_.clear();
    panelsLoadedSemaphore_ = 0;
}

void MetagamePanelMenuController::AddPanel(const std::string& className, bool autoFocus) {
    if (!initialized_) {
        ::engine::Log::Error(NotInitializedError);
        return;
    }
    // The callback keeps the slot number and not a reference, because later push_backs can move
    // the panels. Slot and count are in place before the request, which may be answered at once.
    const size_t slot = panels_.size();
    panels_.push_back(Panel{className});
    ++panelsLoadedSemaphore_;
    request_(className, [this, slot, autoFocus, alive = lifetime_.Token()](storyboard::CanvasController* controller) {
        if (alive.Alive()) OnPanelLoaded(slot, autoFocus, controller);
    });
}

void MetagamePanelMenuController::OnPanelLoaded(size_t slot, bool autoFocus, storyboard::CanvasController* controller) {
    if (slot >= panels_.size() || panels_[slot].loaded) return;
    Panel& panel = panels_[slot];
    panel.loaded = true;
    --panelsLoadedSemaphore_;
    if (controller == nullptr) {
        // Without its template the panel stays an empty, inactive slot, so the strip still loads.
        ::engine::Log::Error("The main screen's panel " + panel.className + " could not be loaded");
        panel.contentActive = false;
        return;
    }
    panel.controller = controller;
    if (autoFocus) {
        FocusPanel(panel.className, true);
    } else if (onPanelVisibility) {
        onPanelVisibility(*controller, false);
    }
}

void MetagamePanelMenuController::WaitUntilReady(std::function<void()> readyEvent) {
    readyEvent_ = std::move(readyEvent);
    Step();
}

void MetagamePanelMenuController::Step() {
    if (!readyEvent_ || panelsLoadedSemaphore_ > 0) return;
    // The callback is taken out before it runs, so it fires once even if it calls Step again. The
    // hidden panels are shown after it, when a focus change it made is already in place.
    auto ready = std::move(readyEvent_);
    readyEvent_ = nullptr;
    ready();
    if (!onPanelVisibility) return;
    for (const Panel& panel : panels_) {
        if (panel.controller != nullptr) onPanelVisibility(*panel.controller, true);
    }
}

void MetagamePanelMenuController::FocusPanel(int index, bool instantly) {
    if (panels_.empty()) return;
    const int old = panelIndex_;
    panelIndex_ = std::clamp(index, 0, PanelCount() - 1);
    UpdatePanelPosition(0.0f, instantly);
    if (panelIndex_ == old) return;
    const Panel& panel = panels_[size_t(panelIndex_)];
    signalBus_.Fire(PanelFocusChangedSignal(panel.controller, panel.className, panelIndex_, instantly));
}

void MetagamePanelMenuController::FocusPanel(const std::string& className, bool instantly) {
    for (int i = 0; i < PanelCount(); ++i) {
        const Panel& panel = panels_[size_t(i)];
        if (panel.controller != nullptr && panel.className == className) {
            FocusPanel(i, instantly);
            return;
        }
    }
    ::engine::Log::Warning("The main screen has no loaded panel " + className + " to focus");
}

// shift is in cell widths, and a positive one pulls the strip right, towards the previous panel.
// With a cell of 1080, index 2 and a shift of 0.25 that no limit reduces, the target is -2160 +
// 270 = -1890.
void MetagamePanelMenuController::UpdatePanelPosition(float shift, bool instantly) {
    const int last = PanelCount() - 1;
    if (panelIndex_ == 0) shift = std::min(shift, EndOverscroll);
    if (panelIndex_ == last) shift = std::max(shift, -EndOverscroll);
    const bool lockedNext = shift < 0.0f && Exists(panelIndex_ + 1) && !IsPanelActive(panelIndex_ + 1);
    const bool lockedPrevious = shift > 0.0f && Exists(panelIndex_ - 1) && !IsPanelActive(panelIndex_ - 1);
    if (lockedNext || lockedPrevious) shift = std::clamp(shift, -LockedNeighbourPeek, LockedNeighbourPeek);

    const float target = cellWidth_ * static_cast<float>(-panelIndex_) + shift * cellWidth_;
    // The old move is completed before input is switched off for the new one; the other way round,
    // its completion would give input back in the middle of the new move.
    if (panelsMoveTween_.IsActive()) panelsMoveTween_.Kill(true);
    stripX_ = target;
    if (instantly) {
        shownX_ = target;
    } else {
        signalBus_.Fire(ChangeInputStateSignal(false, std::nullopt));
        panelsMoveTween_ = tween::To<float>([this] { return shownX_; }, [this](float x) { shownX_ = x; }, target,
                                            MoveDuration)
                               .SetEase(tween::Ease::OutBack)
                               .SetLink(lifetime_.Token())
                               .OnComplete([this] { signalBus_.Fire(ChangeInputStateSignal(true, std::nullopt)); });
    }
    const storyboard::CanvasController* focused = FocusedCanvasController();
    signalBus_.Fire(MetagamePanelsPositionChangedSignal(
        focused != nullptr ? panels_[size_t(panelIndex_)].className : std::string(), shift));
}

void MetagamePanelMenuController::OnUpdatePanelsPosition(const UpdatePanelsPositionSignal& signal) {
    const float d = signal.Distance();
    if (!signal.SwipeEnded()) {
        UpdatePanelPosition(d, false);
        return;
    }
    const int i = panelIndex_;
    // A fast swipe counts even when it is short. From index 2, a fast swipe of -0.1 goes on to
    // index 3 if that panel is active; a slow one within the tolerance ends in FocusPanel(2),
    // which only moves the strip back.
    const bool fast = signal.SwipeSpeed() == SwipeSpeed::Fast;
    if (d > 0.0f && (d > lockSwipeTolerance_ || fast) && i > 0 && IsPanelActive(i - 1)) {
        FocusPanel(i - 1, false);
        return;
    }
    int target = i;
    if (d < 0.0f && (d < -lockSwipeTolerance_ || fast) && i < PanelCount() - 1) {
        target = IsPanelActive(i + 1) ? i + 1 : i;
    }
    FocusPanel(target, false);
}

storyboard::CanvasController* MetagamePanelMenuController::FocusedCanvasController() const {
    if (panelIndex_ < 0 || panelIndex_ >= PanelCount()) return nullptr;
    return panels_[size_t(panelIndex_)].controller;
}

storyboard::CanvasController* MetagamePanelMenuController::GetPanelController(const std::string& className) const {
    for (const Panel& panel : panels_) {
        if (panel.controller != nullptr && panel.className == className) return panel.controller;
    }
    return nullptr;
}

// Only loaded panels change, so a call before the panel has loaded has no effect. An inactive
// panel stops swipes towards it, but FocusPanel still accepts it.
void MetagamePanelMenuController::SetPanelActive(const std::string& className, bool state) {
    for (Panel& panel : panels_) {
        if (panel.controller != nullptr && panel.className == className) panel.contentActive = state;
    }
}

bool MetagamePanelMenuController::IsPanelActive(int index) const {
    return Exists(index) && panels_[size_t(index)].contentActive;
}

// True also while the panel's request is still open; an index outside the strip gives false.
bool MetagamePanelMenuController::IsPanelEmpty(int index) const {
    return Exists(index) && panels_[size_t(index)].controller == nullptr;
}

}  // namespace qb::ui::metagame
