/*
 * Builds a row of coloured buttons from the level's colours and reports a choice through one
 * handler. Initialize creates the buttons as children of this object; a click or the instant
 * selection then goes through Select, which restyles the row and calls the handler. A handler set
 * after a selection does not hear of it. The colour affects only the look, since every button
 * reports the same character.
 */
#include "apps/standins/GrulkSelectionControllerStandIn.hpp"

#include <string>

#include "apps/standins/MetaStandIns.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::standins {

namespace {

// The bubble colours' shades, by colour number.
engine::Color ShadeOf(lib::rack::BubbleColor color) {
    switch (color) {
        case lib::rack::BubbleColor::Color1: return {0.9f, 0.25f, 0.25f, 1.0f};
        case lib::rack::BubbleColor::Color2: return {0.25f, 0.5f, 0.95f, 1.0f};
        case lib::rack::BubbleColor::Color3: return {0.3f, 0.8f, 0.35f, 1.0f};
        case lib::rack::BubbleColor::Color4: return {0.95f, 0.85f, 0.25f, 1.0f};
        case lib::rack::BubbleColor::Color5: return {0.7f, 0.35f, 0.9f, 1.0f};
        case lib::rack::BubbleColor::Color6: return {0.95f, 0.55f, 0.2f, 1.0f};
        default: return {0.6f, 0.6f, 0.6f, 1.0f};
    }
}

}  // namespace

void GrulkSelectionController::Initialize(std::shared_ptr<const qb::level::LevelModel> level) {
    choices_.clear();
    // A null level leaves no choices, so the instant selection then does nothing.
    if (level == nullptr) return;
    std::vector<lib::rack::BubbleColor> colours;
    for (lib::rack::BubbleColor colour : level->AvailableColors) {
        // Values outside Color1 to Color6 get no button; the range test relies on the six
        // enumerators being consecutive.
        if (colour >= lib::rack::BubbleColor::Color1 && colour <= lib::rack::BubbleColor::Color6) colours.push_back(colour);
    }
    if (colours.empty()) colours.push_back(lib::rack::BubbleColor::None);  // still one choice to make
    engine::SceneManager& scenes = GetGameObject().Manager();
    const float count = static_cast<float>(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        engine::GameObject& choice = scenes.CreateObject("Choice" + std::to_string(i), GetTransform());
        auto& rect = choice.AddComponent<::ui::RectTransform>();
        // Each button takes an equal share of the width. With four colours, the second one (i = 1)
        // spans anchors 0.25 to 0.5, and the offsets below trim 10 units from each side.
        const float left = static_cast<float>(i) / count, right = static_cast<float>(i + 1) / count;
        rect.SetAnchorMin({left, 0.0f});
        rect.SetAnchorMax({right, 1.0f});
        rect.SetOffsetMin({10.0f, 10.0f});
        rect.SetOffsetMax({-10.0f, -10.0f});
        auto& image = choice.AddComponent<::ui::Image>();
        image.SetColor(ShadeOf(colours[i]));
        auto& button = choice.AddComponent<::ui::Button>();
        // The index is copied into the listener, so each button keeps its own; it matches the
        // button's position in choices_.
        button.onClick.AddListener([this, i] { Select(static_cast<int>(i)); });
        choices_.push_back(&image);
    }
}

void GrulkSelectionController::InstantGrulkSelectionOnCanvasAppear() {
    if (!choices_.empty()) Select(0);
}

void GrulkSelectionController::Select(int index) {
    // The chosen colour stands out; the others are dimmed.
    for (size_t i = 0; i < choices_.size(); ++i) {
        engine::Color color = choices_[i]->Color();
        // Only alpha changes, so the shade survives repeated selections.
        color.a = static_cast<int>(i) == index ? 1.0f : 0.45f;
        choices_[i]->SetColor(color);
    }
    if (onGrulkSelected_) onGrulkSelected_(GrulksCollectionService::kPlayableGrulk);
}

void RegisterGrulkSelectionControllerStandIn(engine::ComponentRegistry& registry) {
    registry.Register<GrulkSelectionController>(GrulkSelectionController::FullName);
}

}  // namespace kq::standins
