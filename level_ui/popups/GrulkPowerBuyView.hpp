#pragma once
// One item of the continue offer's row: the character powers it spawns on the board, shown with
// the power's icon inside the border of the character's bubble colour and "x{0}".
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"

namespace kq::qb::level_ui {

class GrulkPowerBuyView final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.GrulkPowerBuyView";
    ::ui::Image* icon = nullptr;
    ::ui::Image* borderImage = nullptr;
    ::ui::Label* amount = nullptr;

    // An empty sprite name leaves that image without a picture.
    void Setup(const std::string& iconSprite, const std::string& borderSprite, int amount);
};

}  // namespace kq::qb::level_ui
