#pragma once
// A popup: a dismissable screen, dismissable by default.
#include "ui/framework/BaseDismissableCanvasController.hpp"

namespace qb::ui::framework {

class BasePopupCanvasController : public BaseDismissableCanvasController {};

}  // namespace qb::ui::framework
