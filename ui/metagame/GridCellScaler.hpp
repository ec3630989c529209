#pragma once
// The size of one cell of the panel strip: one panel is as large as the main screen's canvas in
// canvas units (its screen size less the canvas scaler's factor).
#include "platform/ui/Canvas.hpp"

namespace qb::ui::metagame {

class GridCellScaler {
public:
    static constexpr float DefaultCellWidth = 1080.0f;
    // The canvas's width in its own units; DefaultCellWidth without a usable canvas.
    static float CellWidth(const ::ui::Canvas* canvas) {
        if (canvas == nullptr) return DefaultCellWidth;
        const float scale = canvas->ScaleFactor();
        const float width = canvas->ScreenSize().x;
        return scale > 0.0f && width > 0.0f ? width / scale : DefaultCellWidth;
    }
};

}  // namespace qb::ui::metagame
