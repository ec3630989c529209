#pragma once
// Toasters: short notices that slide in over whatever is shown and leave by themselves, one at a
// time in the order they were asked for. The service is a start-up item (it presents the one
// transparent toasters canvas as a root of its own, not animated), a reset item (the canvas goes
// and the queue is emptied) and a re-init item (a new canvas).
//
// A toaster ends when its view's Dispose runs, which its template's show-and-leave clip calls
// from its last event. A toaster still shown 10 s of real time after it appeared is disposed
// with an error naming it, so a template that never ends does not block every later toaster.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "foundation/engine/ITemplateFactory.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Template.hpp"
#include "platform/ui/Event.hpp"
#include "ui/framework/BaseOverlayCanvasController.hpp"

namespace qb::ui::framework {

class ToasterView : public engine::Component {
public:
    static constexpr const char* FullName = "UI.ToasterView";
    // The longest a toaster may stay, in real seconds.
    static constexpr double kLongestShown = 10.0;

    engine::Transform* ContentContainer() const;
    void SetContentContainer(engine::Transform* container) { contentContainer_ = engine::ObjectRef<engine::Transform>(container); }
    ::ui::Event<> DisposedCallback;
    // What the toaster shows, for the error of one that stays too long.
    std::string contentName;

    // Ends the toaster: DisposedCallback, then the view and its content go. Once.
    void Dispose();
    bool Disposed() const { return disposed_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine DisposeWhenOverdue();
    engine::ObjectRef<engine::Transform> contentContainer_;
    bool disposed_ = false;
};

class ToastersCanvasController : public BaseOverlayCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.ToastersCanvasController";
    using InjectMembers = di::Deps<di::SignalBus&, UIDeviceButtonHandler&, kq::lib::utils::ITemplateFactory&>;
    void Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& handler, kq::lib::utils::ITemplateFactory& factory);

    // The view template, and the object toasters are made under (the canvas's object when unset).
    std::shared_ptr<const engine::Template> toasterViewPrefab;
    void SetToastersContainer(engine::Transform* container) { toastersContainer_ = engine::ObjectRef<engine::Transform>(container); }

    // Makes the view under the container and the content in the view's content container, hands
    // the content to configure and calls onDisposed when the view ends; onDisposed runs at once
    // when nothing could be made.
    void DisplayToaster(const engine::Template& contentTemplate, const std::function<void(engine::GameObject&)>& configure,
                        std::function<void()> onDisposed);

    // The toasters' canvas stays up for the whole game as a see-through layer of passing notices,
    // so it does not hold the back button off as the other overlays do: with it counted, the back
    // button would do nothing from the start-up on.
    void CanvasWillAppear() override { BaseCanvasController::CanvasWillAppear(); }
    void CanvasWillDisappear() override { BaseCanvasController::CanvasWillDisappear(); }

private:
    kq::lib::utils::ITemplateFactory* factory_ = nullptr;
    engine::ObjectRef<engine::Transform> toastersContainer_;
};

class ToastersService final : public kq::lib::startup::IOrderedInitItem,
                              public kq::lib::startup::IOrderedResetItem,
                              public kq::lib::startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<kq::lib::startup::IOrderedInitItem, kq::lib::startup::IOrderedResetItem,
                                      kq::lib::startup::IOrderedReinitItem>;

    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return {}; }
    // Presents the canvas (a root of its own, not animated), then onSuccess; never fails.
    void StartLoading(kq::lib::startup::OnSuccess onSuccess, kq::lib::startup::OnFailure onFailure) override;
    // The canvas goes, every toaster is forgotten, then onSuccess.
    void Reset(kq::lib::startup::OnSuccess onSuccess, kq::lib::startup::OnFailure onFailure) override;

    // Queues a toaster; shown as soon as no other is. Dropped with "ToasterService isn't
    // initialized!" before the canvas is there.
    void ShowToaster(std::shared_ptr<const engine::Template> contentTemplate,
                     std::function<void(engine::GameObject&)> configure = {});
    // The same; configure gets the content's T (null when it has none).
    template <class T>
    void ShowToaster(std::shared_ptr<const engine::Template> contentTemplate, std::function<void(T*)> configure) {
        std::function<void(engine::GameObject&)> typed;
        if (configure) {
            typed = [configure = std::move(configure)](engine::GameObject& content) { configure(content.GetComponent<T>()); };
        }
        ShowToaster(std::move(contentTemplate), std::move(typed));
    }

    ToastersCanvasController* Canvas() const { return toastersCanvasController_.Get(); }
    size_t Queued() const { return scheduledToasters_.size(); }
    bool IsToasterDisplayed() const { return isToasterDisplayed_; }

private:
    struct ScheduledToasterData {
        std::shared_ptr<const engine::Template> ContentPrefab;
        std::function<void(engine::GameObject&)> ConfigureCallback;
    };
    void DisplayNext();

    engine::ObjectRef<ToastersCanvasController> toastersCanvasController_;
    std::deque<ScheduledToasterData> scheduledToasters_;
    bool isToasterDisplayed_ = false;
    // Toasters of an earlier canvas report their end to nothing.
    int generation_ = 0;
};

}  // namespace qb::ui::framework
