#pragma once
// The world-information screen: it only closes, animated.
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::metagame {

class MossnookCanvasController final : public framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.MossnookCanvasController";
    void OnCloseButtonClicked() { Dismiss(true, {}); }
};

}  // namespace qb::ui::metagame
