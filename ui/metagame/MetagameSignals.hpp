#pragma once
// The signals the metagame shell exchanges on the metagame scene's bus (the panels' position
// signal is a project signal: the environment of every scene may follow it).
#include <string>

#include "level/input/SwipeDirection.hpp"

namespace storyboard {
class CanvasController;
}

namespace qb::ui::metagame {

// The panel indexes of the main screen, shared by the strip, the navigation bar and the machine.
namespace PanelIndex {
inline constexpr int Shop = 0;
inline constexpr int GrulkCollection = 1;
inline constexpr int Village = 2;
inline constexpr int Challenges = 3;
inline constexpr int Social = 4;
inline constexpr int Count = 5;
}  // namespace PanelIndex

// True when the main screen starts to disappear under another screen, false when it is back.
class MetagameUiStateSignal {
public:
    explicit MetagameUiStateSignal(bool openedUi) : openedUi_(openedUi) {}
    bool OpenedUi() const { return openedUi_; }

private:
    bool openedUi_;
};

// A panel of the strip took the focus: its controller, its registry id, its index, and whether
// the move was instant.
class PanelFocusChangedSignal {
public:
    PanelFocusChangedSignal(storyboard::CanvasController* canvasController, std::string panelType, int index,
                            bool instant)
        : canvasController_(canvasController), panelType_(std::move(panelType)), index_(index), instant_(instant) {}
    storyboard::CanvasController* CanvasController() const { return canvasController_; }
    const std::string& PanelType() const { return panelType_; }
    int Index() const { return index_; }
    bool Instant() const { return instant_; }

private:
    storyboard::CanvasController* canvasController_;
    std::string panelType_;
    int index_;
    bool instant_;
};

// A side swipe moved: its horizontal length as a fraction of the screen width (positive to the
// right), whether it ended, and its speed class.
class UpdatePanelsPositionSignal {
public:
    UpdatePanelsPositionSignal(float distance, bool swipeEnded, kq::lib::input::SwipeSpeed swipeSpeed)
        : distance_(distance), swipeEnded_(swipeEnded), swipeSpeed_(swipeSpeed) {}
    float Distance() const { return distance_; }
    bool SwipeEnded() const { return swipeEnded_; }
    kq::lib::input::SwipeSpeed SwipeSpeed() const { return swipeSpeed_; }

private:
    float distance_;
    bool swipeEnded_;
    kq::lib::input::SwipeSpeed swipeSpeed_;
};

// The strip moved: the registry id of the focused panel and the strip's signed offset towards a
// neighbour, in panel widths (positive towards the previous panel).
class MetagamePanelsPositionChangedSignal {
public:
    MetagamePanelsPositionChangedSignal(std::string currentCanvasController, float shift)
        : currentCanvasController_(std::move(currentCanvasController)), shift_(shift) {}
    const std::string& CurrentCanvasController() const { return currentCanvasController_; }
    float Shift() const { return shift_; }

private:
    std::string currentCanvasController_;
    float shift_;
};

// All five panels have loaded.
class MetagamePanelsLoadedSignal {};

// The machine is ready for the main screen: the empty root screen opens it.
class LoadMainMetagameScreenSignal {};

// The collection panel's list scrolled: 0 bottom to 1 top.
class UpdateGrulkCollectionScrollRectSignal {
public:
    explicit UpdateGrulkCollectionScrollRectSignal(float verticalPosition) : verticalPosition_(verticalPosition) {}
    float VerticalPosition() const { return verticalPosition_; }

private:
    float verticalPosition_;
};

// A collection event's reward was claimed (the event panel's collect button).
class CollectionEventRewardsReceived {};

// The Village's chapter progress bar filled up.
class ChapterProgressBarFilledSignal {};

}  // namespace qb::ui::metagame
