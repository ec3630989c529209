#pragma once
// A scene's storyboard that remembers the first screen it presents and announces it with
// UiStoryboardLoadedSignal, on which the scene's services begin their work.
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::framework {

class BaseStoryboard : public storyboard::Storyboard {
public:
    using InjectMembers = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

    // The first shown screen that is a T, following each screen's presented one from the root;
    // null when none is or nothing was presented.
    template <class T>
    T* GetController() const {
        for (storyboard::CanvasController* c = rootCanvasController_.Get(); c != nullptr; c = c->PresentedController()) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    BaseCanvasController* RootCanvasController() const {
        return dynamic_cast<BaseCanvasController*>(rootCanvasController_.Get());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WillPresentInitial(const storyboard::StoryboardTransition& transition);

    di::SignalBus* signalBus_ = nullptr;
    engine::ObjectRef<storyboard::CanvasController> rootCanvasController_;
    ::ui::Event<const storyboard::StoryboardTransition&>::ListenerId listener_ = 0;
};

}  // namespace qb::ui::framework
