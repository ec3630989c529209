/*
 * Queues short notices and shows one at a time on a canvas of their own. ShowToaster appends to
 * the queue and DisplayNext hands the front entry to the canvas, which makes a ToasterView with
 * the content inside. When the view is disposed, its callback clears the service's displayed flag
 * and asks for the next entry. StartLoading has to present the canvas before toasters are
 * accepted; Reset raises generation_, by which callbacks from before it recognise that they are
 * out of date.
 */
#include "ui/framework/Toasters.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "foundation/text/Format.hpp"

namespace qb::ui::framework {

engine::Transform* ToasterView::ContentContainer() const {
    engine::Transform* container = contentContainer_.Get();
    return container != nullptr ? container : &GetTransform();
}

void ToasterView::Awake() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ToasterView::Start() { StartRoutine(DisposeWhenOverdue()); }

engine::Routine ToasterView::DisposeWhenOverdue() {
    co_await engine::WaitRealtime{kLongestShown};
    // The toaster may have ended during the wait, with this routine still pending.
    if (disposed_) co_return;
    engine::Log::Error(kq::lib::Format("The toaster '{0}' was still shown {1} s after it appeared; its template never "
                                       "called Dispose. It is disposed now.",
                                       contentName, kLongestShown));
    Dispose();
}

void ToasterView::Dispose() {
    if (disposed_) return;
    // Set before the callback, so a listener that calls Dispose again returns at once. The
    // callback may make the next toaster before this object is destroyed.
    disposed_ = true;
    DisposedCallback.Invoke();
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->Destroy(GetGameObject());
}

void ToastersCanvasController::Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& handler,
                                         kq::lib::utils::ITemplateFactory& factory) {
    BaseOverlayCanvasController::Construct(signalBus, handler);
    factory_ = &factory;
}

void ToastersCanvasController::DisplayToaster(const engine::Template& contentTemplate,
                                              const std::function<void(engine::GameObject&)>& configure,
                                              std::function<void()> onDisposed) {
    engine::Transform* container = toastersContainer_.Get();
    if (container == nullptr) container = &GetTransform();
    if (factory_ == nullptr || toasterViewPrefab == nullptr) {
        engine::Log::Error("The toasters canvas has no toaster view template; the toaster '" + contentTemplate.Name() +
                           "' is dropped.");
        // The caller still hears of the end: without it the service's flag would stay set and
        // block the queue.
        if (onDisposed) onDisposed();
        return;
    }
    engine::GameObject& viewObject =
        factory_->Instantiate(*toasterViewPrefab, {0.0f, 0.0f, 0.0f}, engine::Quaternion::Identity(), container);
    auto* view = viewObject.GetComponent<ToasterView>();
    if (view == nullptr) view = &viewObject.AddComponent<ToasterView>();
    view->contentName = contentTemplate.Name();
    // Attached before the content is made, so an end during its creation or configuration is
    // reported too.
    if (onDisposed) view->DisposedCallback.AddListener(std::move(onDisposed));
    engine::GameObject& content = factory_->Instantiate(contentTemplate, {0.0f, 0.0f, 0.0f}, engine::Quaternion::Identity(),
                                                        view->ContentContainer());
    if (configure) configure(content);
}

void ToastersService::StartLoading(kq::lib::startup::OnSuccess onSuccess, kq::lib::startup::OnFailure) {
    storyboard::Navigator* navigator = storyboard::Navigator::Current();
    if (navigator == nullptr) {
        engine::Log::Error("No navigator to present the toasters canvas");
        // Start-up goes on without toasters; ShowToaster then logs an error and drops what it is
        // given.
        if (onSuccess) onSuccess();
        return;
    }
    navigator->PresentAsRoot<ToastersCanvasController>(
        {},
        [this, onSuccess = std::move(onSuccess), generation = generation_](ToastersCanvasController* canvas) {
            // If Reset ran while the canvas was being presented, say with generation 0 captured
            // and 1 now, the canvas is dismissed and not stored.
            if (generation == generation_) {
                toastersCanvasController_ = engine::ObjectRef<ToastersCanvasController>(canvas);
            } else if (canvas != nullptr) {
                canvas->Dismiss(false, {});  // reset before it was made
            }
            if (onSuccess) onSuccess();
        },
        false);
}

void ToastersService::Reset(kq::lib::startup::OnSuccess onSuccess, kq::lib::startup::OnFailure) {
    // Raised before the dismissal, so a callback it sets off finds a newer generation and does not
    // touch the queue; for the same reason the displayed flag is cleared here by hand.
    ++generation_;
    if (ToastersCanvasController* canvas = toastersCanvasController_.Get()) canvas->Dismiss(false, {});
    toastersCanvasController_.Reset();
    isToasterDisplayed_ = false;
    scheduledToasters_.clear();
    if (onSuccess) onSuccess();
}

void ToastersService::ShowToaster(std::shared_ptr<const engine::Template> contentTemplate,
                                  std::function<void(engine::GameObject&)> configure) {
    if (!toastersCanvasController_) {
        engine::Log::Error("ToasterService isn't initialized!");
        return;
    }
    if (contentTemplate == nullptr) {
        engine::Log::Error("A toaster without a content template is dropped.");
        return;
    }
    scheduledToasters_.push_back({std::move(contentTemplate), std::move(configure)});
    DisplayNext();
}

void ToastersService::DisplayNext() {
    ToastersCanvasController* canvas = toastersCanvasController_.Get();
    if (scheduledToasters_.empty() || isToasterDisplayed_ || canvas == nullptr) return;
    // Set before the call because DisplayToaster may run the callback inside it, when nothing
    // could be made; a later assignment would then overwrite the cleared flag.
    isToasterDisplayed_ = true;
    // The local keeps the template alive through the call after its queue entry is popped.
    ScheduledToasterData next = std::move(scheduledToasters_.front());
    scheduledToasters_.pop_front();
    canvas->DisplayToaster(*next.ContentPrefab, next.ConfigureCallback, [this, generation = generation_] {
        if (generation != generation_) return;
        isToasterDisplayed_ = false;
        DisplayNext();
    });
}

}  // namespace qb::ui::framework
