/*
 * Moves screens on and off a stack and keeps the links, flags and sorting orders that describe it.
 * Edges and direct presentations check that the screens involved are idle, make the new screen and
 * end in ShowOver; dismissals clear what lies above and end in Hide. Both set the transitioning
 * flags, send the will callbacks and hand a context to an animator, whose completion clears the
 * flags and sends the did callbacks. Roots and children are only queued by their public calls and
 * are made later by Step. Callbacks may call back in or destroy screens, so state is set before
 * them and screens are looked up again after them.
 */
#include "platform/storyboard/Navigator.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/ui/Canvas.hpp"

namespace storyboard {

namespace {

// Head of a chain of live navigators linked through previous_: constructing one puts it in front,
// and destroying it brings back the one that was current before.
Navigator* current = nullptr;

// The phase value is the index into this array, so the names keep the order of the Phase
// enumerators, and a new phase needs its name at the same position. Value 1, for example, gives
// "DidAppear".
const char* PhaseName(int phase) {
    static const char* const names[] = {"WillAppear", "DidAppear", "WillDisappear", "DidDisappear"};
    return names[phase];
}

// Keeps what follows the last dot of the registry's name, so "a.b.Shop" becomes "Shop"; a name
// without a dot is returned whole. Screens made without a storyboard definition take their screen
// name from here.
std::string ShortName(const std::string& className) {
    const std::string name = std::string(engine::ComponentRegistry::ClassNameOf(className));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

const char* KindName(NavigationEvent::Kind kind) {
    switch (kind) {
        case NavigationEvent::Kind::Screen: return "screen";
        case NavigationEvent::Kind::Edge: return "edge";
        case NavigationEvent::Kind::Present: return "present";
        case NavigationEvent::Kind::Dismiss: return "dismiss";
        case NavigationEvent::Kind::Refused: return "refused";
    }
    // Reached only by a value outside the enumerators, since each of them returns inside the
    // switch.
    return "screen";
}

// The initializer list saves the old current navigator before the body replaces it. The frame hook
// captures this, so the navigator has to stay at one address until the destructor removes the
// hook.
Navigator::Navigator(engine::FrameLoop& loop, IScreenFactory& factory, AnimatorLookup animators)
    : loop_(loop), factory_(factory), animators_(std::move(animators)), previous_(current) {
    hook_ = loop_.AddHook([this] { Step(); });
    current = this;
}

// The hook goes first so that the frame loop cannot call Step on a destroyed navigator. Animations
// may still be running at this point; their completions hold a token of lifetime_ and return at
// once when it is no longer alive.
Navigator::~Navigator() {
    loop_.RemoveHook(hook_);
    if (current == this) current = previous_;
}

Navigator* Navigator::Current() { return current; }

// A null result is not an error for the transitions that use it: Animate then falls back to the
// instant animator. Only the storyboard checks treat it as an unknown name. Without a lookup
// function, every name but the empty one and the instant one is unknown.
std::shared_ptr<ITransitionAnimator> Navigator::FindAnimator(const std::string& name) const {
    if (name.empty() || name == InstantAnimator::kName) return InstantAnimator::Shared();
    return animators_ ? animators_(name) : nullptr;
}

// The checks capture this navigator and ask it at the time they are called, so they must not be
// used after it is destroyed.
StoryboardChecks Navigator::Checks() const {
    StoryboardChecks checks;
    checks.knownClass = [this](const std::string& className) { return factory_.KnowsClass(className); };
    checks.knownAnimator = [this](const std::string& name) { return FindAnimator(name) != nullptr; };
    return checks;
}

void Navigator::Report(NavigationEvent::Kind kind, const std::string& screen, const std::string& detail) {
    if (observer_) observer_(NavigationEvent{kind, screen, detail});
}

// The result is always false, which lets a caller log, report and return in one statement. The log
// message doubles as the detail of the Refused event.
bool Navigator::Refuse(bool error, const std::string& screen, const std::string& message) {
    if (error) {
        engine::Log::Error(message);
    } else {
        engine::Log::Warning(message);
    }
    Report(NavigationEvent::Kind::Refused, screen, message);
    return false;
}

// The lookup uses the registry's form of the class name, so the keys of templates_ must be in that
// form. A class without a template gives an empty string, which is passed on to the factory.
std::string Navigator::TemplateOf(const std::string& className) const {
    const auto it = templates_.find(std::string(engine::ComponentRegistry::ClassNameOf(className)));
    return it != templates_.end() ? it->second : std::string();
}

// Creates a screen and fills in what it must know before other code sees it. It is not yet linked
// to a presenter or parent and has had no appearance callback; that is left to the caller. A null
// from the factory is passed on, and each caller turns it into a refusal.
CanvasController* Navigator::Make(const std::string& className, const std::string& templateName,
                                  engine::Transform* parent, Storyboard* storyboard, const std::string& screenName) {
    CanvasController* screen = factory_.Create(className, templateName, parent);
    if (screen == nullptr) return nullptr;
    screen->navigator_ = this;
    screen->storyboard_ = engine::ObjectRef<Storyboard>(storyboard);
    screen->screenName_ = screenName;
    // A covering screen draws above the other storyboards' screens even when they are made after it.
    if (IsCovering(className)) DrawAbove(*screen, kCoveringSortingOrder);
    // A screen made under a parent transform stays where that parent is, and one without a
    // storyboard is placed by the caller: Serve makes roots persistent, and Present moves a screen
    // to the scene of its presenter.
    if (storyboard != nullptr && parent == nullptr) {
        // The screens of a storyboard belong to its scene.
        engine::GameObject& object = screen->GetGameObject();
        object.Manager().MoveGameObjectToScene(object, storyboard->GetGameObject().GetScene());
    }
    return screen;
}

// Reports the phase, calls the screen and then does the same for its children, depth first, so a
// parent hears of each phase before its children do.
void Navigator::Appearance(CanvasController& screen, Phase phase) {
    const auto self = engine::ObjectRef<CanvasController>(&screen);
    Report(NavigationEvent::Kind::Screen, screen.ScreenName(), PhaseName(static_cast<int>(phase)));
    switch (phase) {
        case Phase::WillAppear: screen.CanvasWillAppear(); break;
        case Phase::DidAppear:
            // Set before the callback and kept until DidDisappear, so the flag is still true while
            // the screen is on its way out. Serve reads it to decide whether a new child must
            // catch up.
            screen.appeared_ = true;
            screen.CanvasDidAppear();
            break;
        case Phase::WillDisappear: screen.CanvasWillDisappear(); break;
        case Phase::DidDisappear:
            screen.appeared_ = false;
            screen.CanvasDidDisappear();
            break;
    }
    // The callback runs arbitrary screen code that may destroy the screen, so the reference is
    // checked before the children are read.
    if (self.Get() == nullptr) return;
    for (CanvasController* child : screen.Children()) Appearance(*child, phase);
}

// Walks down the presenters until one has a canvas. If the nearest presenter has none and the one
// below it draws at 3, the result is 3, and a screen shown above gets 4. With no canvas in the
// whole chain the result is 0.
int Navigator::SortingOrderOf(const CanvasController& screen) {
    for (const CanvasController* s = &screen; s != nullptr; s = s->PresentingController()) {
        if (const ui::Canvas* canvas = s->Canvas()) return canvas->sortingOrder;
    }
    return 0;
}

void Navigator::DrawAbove(CanvasController& screen, int order) {
    if (ui::Canvas* canvas = screen.Canvas()) canvas->sortingOrder = order;
}

// Destruction may have been requested already, for instance by a callback of the screen, so it is
// asked for only once.
void Navigator::Destroy(CanvasController& screen) {
    engine::GameObject& object = screen.GetGameObject();
    if (!object.DestroyRequested()) object.Manager().Destroy(object);
}

// The vendor is asked only for an animated transition. Both directions pass the screen that comes
// or goes, not its presenter: Hide passes the leaving screen here although the context names the
// presenter as destination.
void Navigator::Animate(CanvasController& destination, const std::shared_ptr<TransitionContext>& context,
                        const std::shared_ptr<ITransitionAnimator>& fallback, bool animated) {
    std::shared_ptr<ITransitionAnimator> animator;
    if (animated) {
        if (IAnimatorVendor* vendor = destination.AnimatorVendor()) animator = vendor->TransitioningAnimatorForContext(*context);
        if (animator == nullptr) animator = fallback;
    }
    if (animator == nullptr) animator = InstantAnimator::Shared();
    animator->AnimateTransition(context);
}

// The screens are linked in both directions before any callback, so PresentedController and
// PresentingController already answer correctly in CanvasWillAppear and CanvasWillDisappear. The
// caller has checked that the presenter is idle and presents nothing, as its single link would
// otherwise be overwritten.
void Navigator::ShowOver(CanvasController& presenter, CanvasController& destination,
                         std::shared_ptr<ITransitionAnimator> animator, bool animated,
                         std::function<void()> completion) {
    presenter.presented_ = engine::ObjectRef<CanvasController>(&destination);
    destination.presenting_ = engine::ObjectRef<CanvasController>(&presenter);
    // This keeps the caller's animator, not one chosen by a vendor; on dismissal the vendor is
    // asked again and this one is the fallback.
    destination.presentedWith_ = animator;
    // Above its presenter, and a covering screen presented over an ordinary one stays in its band.
    const ui::Canvas* own = destination.Canvas();
    const bool covering = own != nullptr && own->sortingOrder >= kCoveringSortingOrder && own->sortingOrder < kRootSortingOrder;
    // Over a presenter at 2, an ordinary screen gets max(3, 0) = 3 whatever order its canvas had,
    // while a covering one at 4000 gets max(3, 4000) = 4000. Over a covering presenter at 4000 the
    // result is 4001, and over a root at 5000 it is 5001.
    DrawAbove(destination, std::max(SortingOrderOf(presenter) + 1, covering ? own->sortingOrder : 0));
    Report(NavigationEvent::Kind::Present, destination.ScreenName(), presenter.ScreenName());

    // Both flags go up before the first callback, so a transition that a callback tries to start
    // from either screen is refused instead of being mixed into this one.
    presenter.transitioning_ = true;
    destination.transitioning_ = true;
    Appearance(presenter, Phase::WillDisappear);
    Appearance(destination, Phase::WillAppear);
    // The animation can last many frames and either screen may be destroyed meanwhile, so the
    // completion holds references and not the plain pointers.
    const auto p = engine::ObjectRef<CanvasController>(&presenter);
    const auto d = engine::ObjectRef<CanvasController>(&destination);
    auto context = std::make_shared<TransitionContext>(
        &presenter, &destination, false, [this, p, d, completion = std::move(completion), life = lifetime_.Token()] {
            // Checked before anything else, because the lines below call members of the navigator.
            if (!life.Alive()) return;
            // Both flags are cleared before either did callback, so those callbacks may start the
            // next transition. Each step looks its screen up again, since the callback before it
            // may have destroyed it; the caller's completion runs even when both screens are gone.
            if (CanvasController* s = p.Get()) s->transitioning_ = false;
            if (CanvasController* s = d.Get()) s->transitioning_ = false;
            if (CanvasController* s = p.Get()) Appearance(*s, Phase::DidDisappear);
            if (CanvasController* s = d.Get()) Appearance(*s, Phase::DidAppear);
            if (completion) completion();
        });
    Animate(destination, context, animator, animated);
}

// The presenter is null for a screen that stands on nothing, such as a root or an initial screen;
// the steps that concern it are then skipped. The context runs from the leaving screen to the
// presenter and is marked upstream.
void Navigator::Hide(CanvasController& screen, CanvasController* presenter,
                     std::shared_ptr<ITransitionAnimator> animator, bool animated, std::function<void()> completion) {
    Report(NavigationEvent::Kind::Dismiss, screen.ScreenName(), presenter != nullptr ? presenter->ScreenName() : "");
    // Set at the start and never taken back: it outlasts the transitioning flag, so a second
    // dismissal is refused even between the completion and the actual destruction.
    screen.dismissed_ = true;
    screen.transitioning_ = true;
    if (presenter != nullptr) presenter->transitioning_ = true;
    Appearance(screen, Phase::WillDisappear);
    if (presenter != nullptr) Appearance(*presenter, Phase::WillAppear);
    const auto p = engine::ObjectRef<CanvasController>(presenter);
    const auto d = engine::ObjectRef<CanvasController>(&screen);
    auto context = std::make_shared<TransitionContext>(
        &screen, presenter, true, [this, p, d, completion = std::move(completion), life = lifetime_.Token()] {
            if (!life.Alive()) return;
            if (CanvasController* s = p.Get()) s->transitioning_ = false;
            if (CanvasController* s = d.Get()) s->transitioning_ = false;
            if (CanvasController* s = d.Get()) Appearance(*s, Phase::DidDisappear);
            if (CanvasController* s = p.Get()) {
                // The link is cleared before DidAppear so that the presenter can present again
                // from that callback. It is left alone when it already points to another screen.
                if (s->presented_.Get() == d.Get()) s->presented_ = {};
                Appearance(*s, Phase::DidAppear);
            }
            // Destroyed only after the presenter's DidAppear, so the leaving screen can still be
            // read there.
            if (CanvasController* s = d.Get()) Destroy(*s);
            if (completion) completion();
        });
    Animate(screen, context, animator, animated);
}

// If A presents B and B presents C, calling this with A takes away C and then B, and A stays. A
// itself gets no callback; the caller decides what happens to it.
void Navigator::RemoveAbove(CanvasController& screen) {
    std::vector<CanvasController*> above;
    // The chain is collected first because the loop below cuts the presented links it is read
    // from.
    for (CanvasController* s = screen.PresentedController(); s != nullptr; s = s->PresentedController()) above.push_back(s);
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        CanvasController& s = **it;
        Report(NavigationEvent::Kind::Dismiss, s.ScreenName(), "");
        s.dismissed_ = true;
        Appearance(s, Phase::WillDisappear);
        Appearance(s, Phase::DidDisappear);
        s.transitioning_ = false;
        if (CanvasController* below = s.PresentingController()) below->presented_ = {};
        Destroy(s);
    }
}

bool Navigator::PerformTransition(CanvasController& from, const std::string& identifier,
                                  std::function<void()> completion) {
    Storyboard* storyboard = from.GetStoryboard();
    if (storyboard == nullptr) {
        return Refuse(true, from.ScreenName(),
                      "The edge '" + identifier + "' fired by '" + from.ScreenName() + "' has no storyboard to be found in.");
    }
    const StoryboardData& data = storyboard->Data();
    const EdgeDefinition* edge = data.FindEdge(identifier);
    if (edge == nullptr) {
        return Refuse(true, from.ScreenName(),
                      "The edge '" + identifier + "' fired by '" + from.ScreenName() + "' is not in the storyboard '" +
                          data.name + "'.");
    }
    // A child controller does not present by itself: its parent is the screen that presents or
    // leaves. The child remains the source passed to the prepare callback and the screen named in
    // the reports.
    CanvasController& base = from.ParentController() != nullptr ? *from.ParentController() : from;
    std::shared_ptr<ITransitionAnimator> animator = FindAnimator(edge->animator);
    if (!edge->upstream) {
        // Checked before the screen is made, so a refused edge leaves no stray object behind. A
        // screen presents one other at most, which keeps the stack a single chain.
        if (base.IsTransitioning() || base.PresentedController() != nullptr) {
            return Refuse(false, from.ScreenName(),
                          "The edge '" + identifier + "' of the storyboard '" + data.name + "' is ignored: '" +
                              base.ScreenName() + (base.IsTransitioning() ? "' is transitioning." : "' already presents a screen."));
        }
        // A target name missing from the storyboard and a factory that returns null end in the
        // same refusal.
        const ScreenDefinition* screen = data.FindScreen(edge->to);
        CanvasController* destination =
            screen != nullptr ? Make(screen->controller, screen->templateName, nullptr, storyboard, screen->name) : nullptr;
        if (destination == nullptr) {
            return Refuse(true, from.ScreenName(),
                          "The edge '" + identifier + "' of the storyboard '" + data.name + "' could not make '" + edge->to + "'.");
        }
        Report(NavigationEvent::Kind::Edge, from.ScreenName(), identifier);
        // Here the destination exists but has no presenter and has had no appearance callback, so
        // data handed over now is in place before CanvasWillAppear.
        from.PrepareForStoryboardTransition({&from, destination, identifier});
        ShowOver(base, *destination, animator, true, std::move(completion));
        return true;
    }
    if (edge->to.empty()) {
        // Back out to nothing: the firing screen goes (with what it presents).
        if (base.IsTransitioning() || base.Dismissed()) {
            return Refuse(false, from.ScreenName(),
                          "The edge '" + identifier + "' of the storyboard '" + data.name + "' is ignored: a transition is running.");
        }
        Report(NavigationEvent::Kind::Edge, from.ScreenName(), identifier);
        from.PrepareForStoryboardTransition({&from, nullptr, identifier});
        RemoveAbove(base);
        Hide(base, base.PresentingController(), animator, true, std::move(completion));
        return true;
    }
    // The search starts below the firing screen, so an upstream edge cannot find that screen
    // itself, and the nearest screen with the name wins.
    CanvasController* target = base.PresentingController();
    while (target != nullptr && target->ScreenName() != edge->to) target = target->PresentingController();
    if (target == nullptr) {
        return Refuse(true, from.ScreenName(),
                      "The edge '" + identifier + "' fired by '" + from.ScreenName() + "' finds no screen '" + edge->to +
                          "' below it in the storyboard '" + data.name + "'.");
    }
    if (target->IsTransitioning() || base.IsTransitioning()) {
        return Refuse(false, from.ScreenName(),
                      "The edge '" + identifier + "' of the storyboard '" + data.name + "' is ignored: a transition is running.");
    }
    Report(NavigationEvent::Kind::Edge, from.ScreenName(), identifier);
    from.PrepareForStoryboardTransition({&from, target, identifier});
    // With Home, List and Detail stacked, an edge from Detail to Home makes List the leaving
    // screen: Detail is removed without animation, then List is animated away over Home. The link
    // is read after the prepare callback, which may have changed the stack.
    CanvasController* leaving = target->PresentedController();
    if (leaving == nullptr) return true;
    RemoveAbove(*leaving);
    Hide(*leaving, target, animator, true, std::move(completion));
    return true;
}

// Dismissed is tested first because a screen on its way out is also transitioning, and this order
// gives the more exact message. The presenter must be idle too, since it takes part in the
// transition as the screen that comes back.
bool Navigator::Dismiss(CanvasController& screen, bool animated, std::function<void()> completion) {
    CanvasController* presenter = screen.PresentingController();
    if (screen.Dismissed()) {
        return Refuse(false, screen.ScreenName(), "The screen '" + screen.ScreenName() + "' is already dismissed.");
    }
    if (screen.IsTransitioning() || (presenter != nullptr && presenter->IsTransitioning())) {
        return Refuse(false, screen.ScreenName(),
                      "The dismissal of '" + screen.ScreenName() + "' is ignored: a transition is running.");
    }
    RemoveAbove(screen);
    // Roots and initial screens never had presentedWith_ set, so without a vendor they go
    // instantly even when animated is true.
    Hide(screen, presenter, screen.presentedWith_, animated, std::move(completion));
    return true;
}

void Navigator::DismissAllPresented(CanvasController& screen, bool animated) {
    // Dismissing the screen directly above is enough, as Dismiss removes the rest of the chain
    // first.
    if (CanvasController* presented = screen.PresentedController()) Dismiss(*presented, animated);
}

CanvasController* Navigator::Present(CanvasController& from, const std::string& className,
                                     const std::function<void(CanvasController&)>& configure,
                                     std::shared_ptr<ITransitionAnimator> animator, bool animated) {
    CanvasController& base = from.ParentController() != nullptr ? *from.ParentController() : from;
    if (base.IsTransitioning() || base.PresentedController() != nullptr) {
        Refuse(false, from.ScreenName(),
               "The presentation of '" + className + "' over '" + base.ScreenName() + "' is ignored: it " +
                   (base.IsTransitioning() ? "is transitioning." : "already presents a screen."));
        return nullptr;
    }
    CanvasController* destination = Make(className, TemplateOf(className), nullptr, base.GetStoryboard(), ShortName(className));
    if (destination == nullptr) {
        Refuse(true, from.ScreenName(), "The screen '" + className + "' could not be made.");
        return nullptr;
    }
    if (base.GetStoryboard() == nullptr) {
        // Over a root: the new screen lives as long as the root does.
        destination->GetGameObject().Manager().MoveGameObjectToScene(destination->GetGameObject(),
                                                                     base.GetGameObject().GetScene());
    }
    // Runs before the screens are linked and before any callback. An animator vendor set here is
    // already used for this presentation, because Animate asks for it later.
    if (configure) configure(*destination);
    ShowOver(base, *destination, std::move(animator), animated, {});
    return destination;
}

// There is no presenter, so only the new screen is flagged and called, and the context has a null
// source.
CanvasController* Navigator::PresentInitial(Storyboard& storyboard) {
    const StoryboardData& data = storyboard.Data();
    const ScreenDefinition* screen = data.FindScreen(data.initial);
    CanvasController* root =
        screen != nullptr ? Make(screen->controller, screen->templateName, nullptr, &storyboard, screen->name) : nullptr;
    if (root == nullptr) {
        Refuse(true, data.initial, "The storyboard '" + data.name + "' could not make its initial screen '" + data.initial + "'.");
        return nullptr;
    }
    // Listeners get the screen after it is made and before CanvasWillAppear, which is their chance
    // to set it up. The source is null and the identifier empty because no edge was fired.
    storyboard.OnWillPresentInitial.Invoke(StoryboardTransition{nullptr, root, ""});
    Report(NavigationEvent::Kind::Present, root->ScreenName(), data.name);
    root->transitioning_ = true;
    Appearance(*root, Phase::WillAppear);
    const auto d = engine::ObjectRef<CanvasController>(root);
    auto context = std::make_shared<TransitionContext>(nullptr, root, false, [this, d, life = lifetime_.Token()] {
        if (!life.Alive()) return;
        if (CanvasController* s = d.Get()) {
            s->transitioning_ = false;
            Appearance(*s, Phase::DidAppear);
        }
    });
    Animate(*root, context, FindAnimator(data.initialAnimator), true);
    return root;
}

void Navigator::PresentAsRoot(const std::string& className, std::function<void(CanvasController&)> configure,
                              std::function<void(CanvasController*)> completion, bool animated) {
    Request request;
    // The step number makes the request wait for a later Step. With steps_ at 7 the request is
    // stamped 7; the next Step raises the count to 8 and serves it, as 7 < 8.
    request.madeInStep = steps_;
    request.root = true;
    request.className = className;
    request.animated = animated;
    request.configure = std::move(configure);
    request.completion = std::move(completion);
    pending_.push_back(std::move(request));
}

void Navigator::AddChildCanvasController(CanvasController& parent, const std::string& className, engine::GameObject* into,
                                         std::function<void(CanvasController&)> configure,
                                         std::function<void(CanvasController*)> completion) {
    Request request;
    request.madeInStep = steps_;
    request.className = className;
    // Held as references because the parent or the target object may be destroyed before the
    // request is served; Serve checks both again.
    request.parent = engine::ObjectRef<CanvasController>(&parent);
    request.into = engine::ObjectRef<engine::GameObject>(into != nullptr ? into : &parent.GetGameObject());
    request.configure = std::move(configure);
    request.completion = std::move(completion);
    pending_.push_back(std::move(request));
}

// Dead references are dropped along with the child. The child gets no disappear callbacks here,
// and its parent link is already cleared when the event is reported.
void Navigator::RemoveChild(CanvasController& parent, CanvasController& child) {
    std::erase_if(parent.children_, [&child](const auto& c) { return c.Get() == &child || c.Get() == nullptr; });
    child.parent_ = {};
    child.dismissed_ = true;
    Report(NavigationEvent::Kind::Dismiss, child.ScreenName(), parent.ScreenName());
    Destroy(child);
}

std::vector<CanvasController*> Navigator::Roots() const {
    std::vector<CanvasController*> alive;
    for (const auto& root : roots_) {
        // A dismissed root stays in roots_ until the next root is made, so it has to be filtered
        // out here.
        if (CanvasController* r = root.Get(); r != nullptr && !r->Dismissed()) alive.push_back(r);
    }
    return alive;
}

void Navigator::Step() {
    ++steps_;
    // Requests made during this step wait for the next one.
    while (!pending_.empty() && pending_.front().madeInStep < steps_) {
        // Taken off the queue before it is served, since serving runs callbacks that may add
        // requests to the same queue.
        Request request = std::move(pending_.front());
        pending_.pop_front();
        Serve(request);
    }
}

void Navigator::Serve(Request& request) {
    const std::string templateName = TemplateOf(request.className);
    if (request.root) {
        CanvasController* root = Make(request.className, templateName, nullptr, nullptr, ShortName(request.className));
        if (root == nullptr) {
            Refuse(true, ShortName(request.className), "The root screen '" + request.className + "' could not be made.");
            if (request.completion) request.completion(nullptr);
            return;
        }
        root->GetGameObject().Manager().DontDestroyOnLoad(root->GetGameObject());
        std::erase_if(roots_, [](const auto& r) { return r.Get() == nullptr || r->Dismissed(); });
        roots_.push_back(engine::ObjectRef<CanvasController>(root));
        // The counter only grows, so the first root draws at 5000 and the second at 5001 even if
        // the first is gone by then.
        DrawAbove(*root, kRootSortingOrder + rootsMade_++);
        if (request.configure) request.configure(*root);
        Report(NavigationEvent::Kind::Present, root->ScreenName(), "");
        root->transitioning_ = true;
        Appearance(*root, Phase::WillAppear);
        const auto d = engine::ObjectRef<CanvasController>(root);
        auto context = std::make_shared<TransitionContext>(
            nullptr, root, false, [this, d, completion = std::move(request.completion), life = lifetime_.Token()] {
                if (!life.Alive()) return;
                CanvasController* s = d.Get();
                if (s != nullptr) {
                    s->transitioning_ = false;
                    Appearance(*s, Phase::DidAppear);
                }
                // Called with null when the root was destroyed before its animation ended.
                if (completion) completion(s);
            });
        // There is no fallback animator for a root: only a vendor, which configure may have set,
        // can animate it; otherwise it appears instantly.
        Animate(*root, context, nullptr, request.animated);
        return;
    }
    CanvasController* parent = request.parent.Get();
    engine::GameObject* into = request.into.Get();
    // The request may have outlived its parent. This case is only logged, without a Refused event,
    // but the completion still runs so that the requester gets an answer.
    if (parent == nullptr || into == nullptr || parent->Dismissed()) {
        engine::Log::Warning("The child controller '" + request.className + "' is not made: its parent is gone.");
        if (request.completion) request.completion(nullptr);
        return;
    }
    CanvasController* child = Make(request.className, templateName, &into->GetTransform(), nullptr, ShortName(request.className));
    if (child == nullptr) {
        Refuse(true, parent->ScreenName(), "The child controller '" + request.className + "' could not be made.");
        if (request.completion) request.completion(nullptr);
        return;
    }
    // Linked both ways before configure, so the child can already reach its parent there. If the
    // parent has not appeared yet, the child hears of the coming phases through the parent's own
    // Appearance calls.
    child->parent_ = engine::ObjectRef<CanvasController>(parent);
    parent->children_.push_back(engine::ObjectRef<CanvasController>(child));
    if (request.configure) request.configure(*child);
    Report(NavigationEvent::Kind::Present, child->ScreenName(), parent->ScreenName());
    if (parent->appeared_) {
        // The parent is on screen already: the child catches up with it.
        Appearance(*child, Phase::WillAppear);
        Appearance(*child, Phase::DidAppear);
    }
    if (request.completion) request.completion(child);
}

}  // namespace storyboard
