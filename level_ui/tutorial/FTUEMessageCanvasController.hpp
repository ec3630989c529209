#pragma once
// The tutorial dialog screen, presented as a root or added as a child of the screen it explains.
// Between the end of its appearance and the start of its disappearance every touch release,
// wherever it is, raises OnClick; a focus mask can open a hole (with an arrow) over one rectangle
// of another screen.
#include <memory>
#include <string>

#include "level_ui/tutorial/FTUEDialogPanel.hpp"
#include "platform/di/Container.hpp"
#include "ui/popups/FTUEConfiguration.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Event.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::lib::configuration {
class ConfigsProvider;
}
namespace kq::lib::input {
class InputManager;
}
namespace ui {
class RectTransform;
}

namespace kq::qb::ftue {

class FTUEMessageCanvasController : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.FTUE.FTUEMessageCanvasController";

    ::ui::Event<> OnClick;
    // The screen it was added to as a child; null when presented as a root.
    storyboard::CanvasController* ParentCanvasController = nullptr;
    FTUEDialogPanel* dialogPanel = nullptr;
    // The text key the message was asked for (what a lesson asks is visible apart from its text).
    std::string messageKey;

    using Inject = di::Deps<lib::configuration::ConfigsProvider*, lib::input::InputManager*>;
    void Construct(lib::configuration::ConfigsProvider* configsProvider, lib::input::InputManager* inputManager);

    void SetMessage(const std::string& text);
    void SetContinue(const std::string& text);
    void SetAlignment(FTUEDialogPanel::Alignment alignment);

    // A hole of maskRadius / 255 over the centre of rectTransform, a rectangle of the screen
    // objectCanvasController (whose camera turns it into a viewport point). The hole follows the
    // rectangle while it moves.
    void SetupBackgroundMask(storyboard::CanvasController& objectCanvasController, const ::ui::RectTransform& rectTransform,
                             int maskRadius, bool showArrow, float arrowAngle, float arrowOffset);
    void SetFocusMask(float scale, float x, float y, bool showArrow, float arrowAngle, float arrowOffset);

    // Stops listening to touches; a root dismisses itself (animated), a child asks its parent to
    // remove it.
    void CloseFTUEMessage();

    // Whether touch releases reach OnClick now.
    bool ListensToTouches() const { return listening_; }

    void Update() override;
    void CanvasDidAppear() override;
    void CanvasWillDisappear() override;

protected:
    void OnDestroy() override;

private:
    // Keeps the animator vendor alive while the screen uses it.
    std::shared_ptr<const ::qb::ui::popups::FTUEConfiguration> configuration_;
    void Listen(bool listen);

    // The rectangle the hole is over, and where it was last placed.
    engine::ObjectRef<const ::ui::RectTransform> maskTarget_;
    engine::ObjectRef<storyboard::CanvasController> maskCanvas_;
    struct MaskPlacement {
        float scale = 0.0f;
        bool showArrow = false;
        float arrowAngle = 0.0f;
        float arrowOffset = 0.0f;
        engine::Vector2 at{};
    } mask_;
    lib::input::InputManager* inputManager_ = nullptr;
    bool appeared_ = false;
    bool listening_ = false;
    bool closing_ = false;
};

}  // namespace kq::qb::ftue
