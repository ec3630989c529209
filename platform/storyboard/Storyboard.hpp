#pragma once
// A scene's storyboard: a component holding the storyboard's data. It announces its first
// screen (will-present-initial, a transition with no source and the root as destination) and
// presents it; edges fired by its screens are looked up in its data.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/storyboard/StoryboardData.hpp"
#include "platform/ui/Event.hpp"

namespace storyboard {

class Navigator;

class Storyboard : public engine::Component {
public:
    void Setup(Navigator& navigator, StoryboardData data);
    const StoryboardData& Data() const { return data_; }
    Navigator* GetNavigator() const { return navigator_; }

    // Raised with {none, root} after the root exists and before its will-appear.
    ui::Event<const StoryboardTransition&> OnWillPresentInitial;

    // Presents the initial screen now; once per storyboard (a second call is ignored).
    void PresentInitial();
    // Presents it through a delayed call of no delay, that is at the tween step after this call.
    void PresentInitialSoon();
    bool Presented() const { return presented_; }
    CanvasController* InitialController() const { return initial_.Get(); }

private:
    Navigator* navigator_ = nullptr;
    StoryboardData data_;
    bool presented_ = false;
    engine::ObjectRef<CanvasController> initial_;
};

}  // namespace storyboard
