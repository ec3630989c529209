#pragma once
// A popup that asks for a yes or no: the accept and cancel buttons raise OnAccepted and
// OnCancelled and then close it unless told not to. Its Dismiss closes it whatever isDismissable
// says (only a running transition stops it).
#include "platform/ui/Event.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"

namespace qb::ui::framework {

class BaseConfirmationPopupCanvasController : public BasePopupCanvasController {
public:
    BaseConfirmationPopupCanvasController() { isDismissable = true; }

    bool dismissOnAccept = true;
    bool dismissOnCancel = true;
    ::ui::Event<> OnAccepted, OnCancelled;

    void SetButtons(::ui::Button* accept, ::ui::Button* cancel) {
        acceptButton_ = engine::ObjectRef<::ui::Button>(accept);
        cancelButton_ = engine::ObjectRef<::ui::Button>(cancel);
    }
    ::ui::Button* AcceptButton() const { return acceptButton_.Get(); }
    ::ui::Button* CancelButton() const { return cancelButton_.Get(); }

    virtual void AcceptedHandler();
    virtual void CancelHandler();
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;

private:
    engine::ObjectRef<::ui::Button> acceptButton_;
    engine::ObjectRef<::ui::Button> cancelButton_;
};

}  // namespace qb::ui::framework
