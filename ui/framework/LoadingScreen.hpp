#pragma once
// The full-screen loading canvas that covers every scene change. It is a storyboard of its own
// among the objects that survive scene loads; each show presents a new loading canvas (its
// initial screen, with the storyboard's initial animator), each hide fires its only edge "Hide",
// which dismisses the canvas.
//
// One show-hide cycle, on the bus:
//   show:   input off (one counted request), WillAppear;  canvas appeared: DidAppear, then the
//           show's callback;
//   hide:   WillHide, the "Hide" edge;                   canvas gone: input on, DidHide.
// A show while shown and a hide while hidden are ignored (an ignored show never calls its
// callback). A hide that comes while the canvas is still appearing is kept and carried out right
// after DidAppear and the callback, so the phases always come in that order and the callback's
// scene switch starts under a covering screen.
#include <functional>
#include <string>

#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/ui/Event.hpp"

namespace qb::ui::framework {

using LoadingScreenCanvasCallbackDelegate = std::function<void()>;

// The loading canvas: the loading storyboard's initial screen, with no input gating.
class LoadingScreenCanvasController : public storyboard::CanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LoadingScreenCanvasController";

    ::ui::Event<> OnLoadingScreenVisible;
    ::ui::Event<> OnLoadingScreenHidden;
    void Setup(LoadingScreenCanvasCallbackDelegate visible, LoadingScreenCanvasCallbackDelegate hidden);

    void CanvasDidAppear() override { OnLoadingScreenVisible.Invoke(); }
    void CanvasDidDisappear() override { OnLoadingScreenHidden.Invoke(); }
};

class LoadingScreen : public storyboard::Storyboard, public kq::lib::scenes::ILoadingScreen {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LoadingScreen";
    static constexpr const char* TRANSITION_LOADINGSCREEN_HIDE = "Hide";

    using Interfaces = di::Interfaces<kq::lib::scenes::ILoadingScreen>;
    using InjectMembers = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

    void ShowLoadingScreen(std::function<void()> didAppearCallback) override;
    void ShowLoadingScreen() { ShowLoadingScreen(std::function<void()>{}); }
    void HideLoadingScreen() override;
    bool IsShown() const override { return isShown_; }
    LoadingScreenCanvasController* CanvasController() const { return canvasController_.Get(); }

protected:
    void Awake() override;

private:
    void OnVisible();
    void OnHidden();
    void Fire(kq::lib::signals::LoadingScreenSignal::Event event);
    void FireHideEdge();
    static engine::Routine AfterAFrame(std::function<void()> then);

    di::SignalBus* signalBus_ = nullptr;
    engine::ObjectRef<LoadingScreenCanvasController> canvasController_;
    std::function<void()> onDidAppearCallback_;
    bool isShown_ = false;
    bool appearing_ = false;
    bool hideWhenAppeared_ = false;
};

}  // namespace qb::ui::framework
