#pragma once
// Makes its button ignore repeated taps: a click disables the button at once and, when
// automaticallyReactivateButton is set, enables it again after preventClickEventsForSeconds of
// game time (if the button still exists). The button's other listeners run for the first click.
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"

namespace qb::ui::framework {

class MultipleButtonClickPreventer : public engine::Component {
public:
    bool automaticallyReactivateButton = true;
    float preventClickEventsForSeconds = 0.5f;

    ::ui::Button* GetButton() const { return button_.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnClick();

    engine::ObjectRef<::ui::Button> button_;
    ::ui::Event<>::ListenerId listener_ = 0;
};

}  // namespace qb::ui::framework
