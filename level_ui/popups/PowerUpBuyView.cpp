/*
 * Fills one picture and its amount, so a count of 3 reads "x3"; a part the layout lacks is
 * skipped.
 */
#include "level_ui/popups/PowerUpBuyView.hpp"

#include "foundation/text/Format.hpp"

namespace kq::qb::level_ui {

void PowerUpBuyView::Setup(const std::string& iconSprite, int count) {
    if (icon != nullptr) icon->SetSpriteName(iconSprite);
    if (amount != nullptr) amount->SetText(lib::Format("x{0}", count));
}

}  // namespace kq::qb::level_ui
