#pragma once
// One item of the continue offer's row: a reward the continue item's bundle grants, its picture
// and "x{0}".
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"

namespace kq::qb::level_ui {

class PowerUpBuyView final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PowerUpBuyView";
    ::ui::Image* icon = nullptr;
    ::ui::Label* amount = nullptr;

    // An empty sprite name leaves the icon without a picture.
    void Setup(const std::string& iconSprite, int amount);
};

}  // namespace kq::qb::level_ui
