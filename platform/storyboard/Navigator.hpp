#pragma once
// Moves between screens. Storyboard edges, presentations from a controller, roots of their own
// and child controllers all go through here, in one order for presenter P and destination D:
//   1. D is made from its template (inactive, injected, then woken: its creation hooks);
//   2. for an edge, the firing controller's PrepareForStoryboardTransition {source, D, id};
//      for a presentation, the caller's configuration;
//   3. both transitioning; P will-disappear, D will-appear;
//   4. the animator of D's vendor, else the edge's (or the caller's), else "Instant", runs with
//      a context {source, destination, upstream, CompleteTransition()};
//   5. at completion both stop transitioning; P did-disappear, D did-appear; the completion.
// A dismissal mirrors it: D will-disappear, P will-appear, the animator, D did-disappear,
// P did-appear, D destroyed at the end of the frame, the completion. The screens above a
// dismissed screen go first, unanimated, without anything appearing in between. Unanimated
// means the same callbacks within the call.
//
// Roots (PresentAsRoot) and child controllers are made in a later frame, in request order; roots
// live among the persistent objects and draw above every storyboard, in presentation order. A
// child follows its parent's appearance callbacks. Each presented screen draws above its
// presenter.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/storyboard/ScreenFactory.hpp"
#include "platform/storyboard/StoryboardData.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"

namespace storyboard {

class Storyboard;

// What the navigator did, for traces: an appearance callback ("screen", detail the callback's
// name), a fired edge, a presentation, a dismissal or a refused request.
struct NavigationEvent {
    enum class Kind { Screen, Edge, Present, Dismiss, Refused };
    Kind kind = Kind::Screen;
    std::string screen;
    std::string detail;
};
const char* KindName(NavigationEvent::Kind kind);
using NavigationObserver = std::function<void(const NavigationEvent&)>;

class Navigator {
public:
    // Roots draw from this sorting order up, above every storyboard and the loading screen.
    static constexpr int kRootSortingOrder = 5000;
    // Covering screens (the loading screen) draw from this sorting order: above every other
    // storyboard's screens whichever was made first, below the roots.
    static constexpr int kCoveringSortingOrder = 4000;

    Navigator(engine::FrameLoop& loop, IScreenFactory& factory, AnimatorLookup animators = {});
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // The navigator constructed last and still alive, or null.
    static Navigator* Current();

    void SetObserver(NavigationObserver observer) { observer_ = std::move(observer); }
    // The templates of screens made without a storyboard (presented, roots, children), by the
    // controller's full class name.
    void SetScreenTemplates(std::unordered_map<std::string, std::string> templates) { templates_ = std::move(templates); }
    // Marks the screens of a controller class as covering: however they are made, they draw in
    // the covering band (and screens presented over them above them).
    void MarkCovering(const std::string& className) { covering_.insert(className); }
    bool IsCovering(const std::string& className) const { return covering_.count(className) > 0; }
    // The full class name that typed requests use for T.
    template <class T>
    void RegisterClassName(std::string fullName) {
        classNames_[std::type_index(typeid(T))] = std::move(fullName);
    }
    IScreenFactory& Factory() const { return factory_; }
    // The named animator, "Instant" for an empty name, or null when unknown.
    std::shared_ptr<ITransitionAnimator> FindAnimator(const std::string& name) const;
    // The checks a storyboard is read with: the factory's classes and the known animators.
    StoryboardChecks Checks() const;

    bool PerformTransition(CanvasController& from, const std::string& identifier, std::function<void()> completion = {});
    bool Dismiss(CanvasController& screen, bool animated, std::function<void()> completion = {});
    void DismissAllPresented(CanvasController& screen, bool animated);

    // Presents a new screen of the class over from (over its parent when from is a child), or
    // null when refused.
    CanvasController* Present(CanvasController& from, const std::string& className,
                              const std::function<void(CanvasController&)>& configure,
                              std::shared_ptr<ITransitionAnimator> animator, bool animated);
    template <class T>
    T* Present(CanvasController& from, const std::function<void(T&)>& configure,
               std::shared_ptr<ITransitionAnimator> animator, bool animated) {
        return dynamic_cast<T*>(Present(from, ClassNameOf<T>(), Typed(configure), std::move(animator), animated));
    }

    // A root of its own, made in the next frame; completion gets it once it has appeared, or null
    // when it could not be made.
    void PresentAsRoot(const std::string& className, std::function<void(CanvasController&)> configure,
                       std::function<void(CanvasController*)> completion, bool animated);
    template <class T>
    void PresentAsRoot(std::function<void(T&)> configure, std::function<void(T*)> completion, bool animated) {
        PresentAsRoot(ClassNameOf<T>(), Typed(configure), TypedCompletion(completion), animated);
    }

    // A child controller made in a later frame under into (null: the parent's object); the
    // completion gets it, or null when it could not be made or the parent is gone.
    void AddChildCanvasController(CanvasController& parent, const std::string& className, engine::GameObject* into,
                                  std::function<void(CanvasController&)> configure,
                                  std::function<void(CanvasController*)> completion);
    template <class T>
    void AddChildCanvasController(CanvasController& parent, engine::GameObject* into, std::function<void(T&)> configure,
                                  std::function<void(T*)> completion) {
        AddChildCanvasController(parent, ClassNameOf<T>(), into, Typed(configure), TypedCompletion(completion));
    }
    void RemoveChild(CanvasController& parent, CanvasController& child);

    // Makes the storyboard's initial screen, announces it and presents it.
    CanvasController* PresentInitial(Storyboard& storyboard);

    // The roots alive, in presentation order.
    std::vector<CanvasController*> Roots() const;
    // Requests waiting for a later frame.
    size_t PendingRequests() const { return pending_.size(); }

private:
    enum class Phase { WillAppear, DidAppear, WillDisappear, DidDisappear };
    struct Request {
        int64_t madeInStep = 0;
        bool root = false;
        std::string className;
        engine::ObjectRef<CanvasController> parent;
        engine::ObjectRef<engine::GameObject> into;
        bool animated = true;
        std::function<void(CanvasController&)> configure;
        std::function<void(CanvasController*)> completion;
    };

    template <class T>
    const std::string& ClassNameOf() const {
        static const std::string none;
        const auto it = classNames_.find(std::type_index(typeid(T)));
        return it != classNames_.end() ? it->second : none;
    }
    template <class T>
    static std::function<void(CanvasController&)> Typed(std::function<void(T&)> configure) {
        if (!configure) return {};
        return [configure = std::move(configure)](CanvasController& c) {
            if (auto* t = dynamic_cast<T*>(&c)) configure(*t);
        };
    }
    template <class T>
    static std::function<void(CanvasController*)> TypedCompletion(std::function<void(T*)> completion) {
        if (!completion) return {};
        return [completion = std::move(completion)](CanvasController* c) { completion(dynamic_cast<T*>(c)); };
    }

    CanvasController* Make(const std::string& className, const std::string& templateName, engine::Transform* parent,
                           Storyboard* storyboard, const std::string& screenName);
    std::string TemplateOf(const std::string& className) const;
    void Appearance(CanvasController& screen, Phase phase);
    void ShowOver(CanvasController& presenter, CanvasController& destination,
                  std::shared_ptr<ITransitionAnimator> animator, bool animated, std::function<void()> completion);
    void Hide(CanvasController& screen, CanvasController* presenter, std::shared_ptr<ITransitionAnimator> animator,
              bool animated, std::function<void()> completion);
    // Takes away, top first and unanimated, every screen presented above the screen.
    void RemoveAbove(CanvasController& screen);
    void Animate(CanvasController& destination, const std::shared_ptr<TransitionContext>& context,
                 const std::shared_ptr<ITransitionAnimator>& fallback, bool animated);
    static void DrawAbove(CanvasController& screen, int order);
    static int SortingOrderOf(const CanvasController& screen);
    void Destroy(CanvasController& screen);
    bool Refuse(bool error, const std::string& screen, const std::string& message);
    void Report(NavigationEvent::Kind kind, const std::string& screen, const std::string& detail);
    void Step();
    void Serve(Request& request);

    engine::FrameLoop& loop_;
    IScreenFactory& factory_;
    AnimatorLookup animators_;
    NavigationObserver observer_;
    std::unordered_map<std::string, std::string> templates_;
    std::unordered_map<std::type_index, std::string> classNames_;
    std::unordered_set<std::string> covering_;
    std::vector<engine::ObjectRef<CanvasController>> roots_;
    std::deque<Request> pending_;
    int64_t steps_ = 0;
    int rootsMade_ = 0;
    engine::FrameLoop::HookId hook_ = 0;
    Navigator* previous_ = nullptr;
    engine::Lifetime lifetime_;
};

}  // namespace storyboard
