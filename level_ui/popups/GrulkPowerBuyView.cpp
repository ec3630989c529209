/*
 * Writes the two sprite names and the count as text, so 3 shows as x3; a part the layout lacks is
 * skipped.
 */
#include "level_ui/popups/GrulkPowerBuyView.hpp"

#include "foundation/text/Format.hpp"

namespace kq::qb::level_ui {

void GrulkPowerBuyView::Setup(const std::string& iconSprite, const std::string& borderSprite, int count) {
    if (icon != nullptr) icon->SetSpriteName(iconSprite);
    if (borderImage != nullptr) borderImage->SetSpriteName(borderSprite);
    if (amount != nullptr) amount->SetText(lib::Format("x{0}", count));
}

}  // namespace kq::qb::level_ui
