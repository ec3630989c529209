/*
 * Joins a small screen to its storyboard objects: Awake finds the close button by its path and
 * links it to an animated dismissal, and Start writes the screen's own name into the title.
 */
#pragma once
// The world-information screen: it only closes, animated.
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::metagame {

class MossnookCanvasController final : public framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.MossnookCanvasController";
    void OnCloseButtonClicked() { Dismiss(true, {}); }

protected:
    void Awake() override {
        framework::BaseCanvasController::Awake();
        // A layout without this child is accepted: the screen still opens, but then has no button
        // that dismisses it.
        if (auto* close = framework::FindChildComponent<::ui::Button>(GetGameObject(), "Frame/Close")) {
            close->onClick.AddListener([this] { OnCloseButtonClicked(); });
        }
    }
    void Start() override {
        if (auto* title = framework::FindChildComponent<::ui::Label>(GetGameObject(), "Frame/Title")) title->SetText(ScreenName());
    }
};

}  // namespace qb::ui::metagame
