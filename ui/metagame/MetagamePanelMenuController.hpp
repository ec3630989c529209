#pragma once
// The strip of the main screen's five panels: it asks for each panel by its full class name (the
// slot of each is reserved at the request, so a panel that loads early still lands at its index),
// follows side swipes with a 0.35 s OutBack move, snaps to a panel when a swipe ends, and tells the
// game which panel has the focus. UI input is off while the strip moves, one on for every off.
#include <functional>
#include <string>
#include <vector>

#include "platform/di/SignalBus.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace storyboard {
class CanvasController;
}

namespace qb::ui::metagame {

class MetagamePanelMenuController {
public:
    static constexpr float DefaultLockSwipeTolerance = 0.5f;
    static constexpr float EndOverscroll = 0.3f;
    static constexpr float LockedNeighbourPeek = 0.15f;
    static constexpr float MoveDuration = 0.35f;
    static constexpr const char* NotInitializedError = "PanelMenuController not initialized!";

    // Asks for a panel of the class; the completion gets it, or null when it could not be made.
    using PanelRequest =
        std::function<void(const std::string& className, std::function<void(storyboard::CanvasController*)> completion)>;

    explicit MetagamePanelMenuController(di::SignalBus& signalBus);
    ~MetagamePanelMenuController();
    MetagamePanelMenuController(const MetagamePanelMenuController&) = delete;
    MetagamePanelMenuController& operator=(const MetagamePanelMenuController&) = delete;

    // Remembers how panels are asked for and the width of one grid cell; clears the panels.
    void Init(PanelRequest request, float cellWidth);
    void AddPanel(const std::string& className, bool autoFocus);
    // The action runs once no requested panel is still loading (checked by Step, every frame).
    void WaitUntilReady(std::function<void()> readyEvent);
    void Step();

    void FocusPanel(int index, bool instantly);
    // The panel of that class; a class with no loaded panel is logged and changes nothing.
    void FocusPanel(const std::string& className, bool instantly);
    void OnPanelButtonPressed(int index) { FocusPanel(index, false); }
    // shift in panel widths, positive towards the previous panel.
    void UpdatePanelPosition(float shift, bool instantly);

    storyboard::CanvasController* FocusedCanvasController() const;
    storyboard::CanvasController* GetPanelController(const std::string& className) const;
    void SetPanelActive(const std::string& className, bool state);
    bool IsPanelActive(int index) const;

    int PanelIndex() const { return panelIndex_; }
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    int PanelsLoading() const { return panelsLoadedSemaphore_; }
    // The strip's local x (target of the running move, or where it stands).
    float StripX() const { return stripX_; }
    // Where the strip is drawn now, moving towards StripX.
    float ShownX() const { return shownX_; }
    float LockSwipeTolerance() const { return lockSwipeTolerance_; }
    void SetLockSwipeTolerance(float tolerance) { lockSwipeTolerance_ = tolerance; }
    // Set when a panel's template could not be made: its slot holds no controller.
    bool IsPanelEmpty(int index) const;
    // Called with the panel's controller once it has loaded (the screen makes its group visible).
    std::function<void(storyboard::CanvasController&, bool visible)> onPanelVisibility;

private:
    struct Panel {
        std::string className;
        storyboard::CanvasController* controller = nullptr;
        bool loaded = false;
        bool contentActive = true;
    };
    void OnUpdatePanelsPosition(const UpdatePanelsPositionSignal& signal);
    void OnPanelLoaded(size_t slot, bool autoFocus, storyboard::CanvasController* controller);
    bool Exists(int index) const { return index >= 0 && index < PanelCount() && panels_[size_t(index)].loaded; }

    di::SignalBus& signalBus_;
    PanelRequest request_;
    bool initialized_ = false;
    float cellWidth_ = 0.0f;
    float lockSwipeTolerance_ = DefaultLockSwipeTolerance;
    std::vector<Panel> panels_;
    int panelIndex_ = 0;
    int panelsLoadedSemaphore_ = 0;
    std::function<void()> readyEvent_;
    float stripX_ = 0.0f;
    float shownX_ = 0.0f;
    tween::Tween panelsMoveTween_;
    ::engine::Lifetime lifetime_;
};

}  // namespace qb::ui::metagame
