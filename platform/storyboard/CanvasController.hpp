#pragma once
// A screen: the controller on a screen template's root. The navigator drives it through the
// appearance callbacks (will/did appear, will/did disappear) and asks the controller that fires an
// edge to prepare. It knows the screen it presents (at most one), the screen that presented it,
// its parent when it is a child controller, its screen name, canvas and camera.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"

namespace render {
class Camera;
}
namespace ui {
class Canvas;
}

namespace storyboard {

class Navigator;
class Storyboard;

// An edge about to fire: the controller that fires it, the new (or returning) screen, the edge.
struct StoryboardTransition {
    CanvasController* source = nullptr;
    CanvasController* destination = nullptr;
    std::string identifier;
};

class CanvasController : public engine::Component {
public:
    // Appearance callbacks, in the order the navigator calls them for a transition.
    virtual void CanvasWillAppear() {}
    virtual void CanvasDidAppear() {}
    virtual void CanvasWillDisappear() {}
    virtual void CanvasDidDisappear() {}
    // Called on the controller that fires an edge, after the destination exists and before any
    // appearance callback.
    virtual void PrepareForStoryboardTransition(const StoryboardTransition& transition) { (void)transition; }

    // Fires the storyboard edge of that identifier from this controller; false when refused
    // (logged: an error for an unknown identifier or no such screen below, a warning while the
    // presenter transitions or already presents a screen).
    bool PerformTransition(const std::string& identifier, std::function<void()> completion = {});
    // Dismisses this screen (the screens above it first, unanimated); false when it is not shown,
    // is already going or a transition is running.
    bool Dismiss(bool animated, std::function<void()> completion);
    // Dismisses every screen this one presents.
    void DismissAllPresented(bool animated);

    bool IsTransitioning() const { return transitioning_; }
    CanvasController* PresentedController() const { return presented_.Get(); }
    CanvasController* PresentingController() const { return presenting_.Get(); }
    CanvasController* ParentController() const { return parent_.Get(); }
    std::vector<CanvasController*> Children() const;
    // The storyboard this screen belongs to (a child: its parent's), or null for a root.
    Storyboard* GetStoryboard() const;
    const std::string& ScreenName() const { return screenName_; }
    // The canvas on the screen's object (or below it), or null.
    ui::Canvas* Canvas() const;
    render::Camera* Camera() const;
    Navigator* GetNavigator() const { return navigator_; }
    // True once its dismissal started; it is destroyed at the end of that frame.
    bool Dismissed() const { return dismissed_; }

    // The controller asked first for the animator of a transition that shows or hides this
    // screen (null: none). A vendor's null answer falls back to the edge's animator.
    void SetAnimatorVendor(IAnimatorVendor* vendor) { vendor_ = vendor; }
    IAnimatorVendor* AnimatorVendor() const { return vendor_; }

private:
    friend class Navigator;

    Navigator* navigator_ = nullptr;
    engine::ObjectRef<Storyboard> storyboard_;
    std::string screenName_;
    engine::ObjectRef<CanvasController> presented_;
    engine::ObjectRef<CanvasController> presenting_;
    engine::ObjectRef<CanvasController> parent_;
    std::vector<engine::ObjectRef<CanvasController>> children_;
    std::shared_ptr<ITransitionAnimator> presentedWith_;  // the edge's animator, used again to dismiss
    IAnimatorVendor* vendor_ = nullptr;
    bool transitioning_ = false;
    bool dismissed_ = false;
    bool appeared_ = false;
};

}  // namespace storyboard
