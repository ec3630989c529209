#pragma once
// The tutorial's dark background shade: a full-screen screen of its own, nothing more.
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::qb::ftue {

class FTUEBackgroundShadeCanvasController : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.FTUE.FTUEBackgroundShadeCanvasController";
};

}  // namespace kq::qb::ftue
