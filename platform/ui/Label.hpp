#pragma once
// A label component that keeps its text and colour (drawn by the renderer once it exists).
#include "platform/engine/Component.hpp"
#include "platform/ui/ILabel.hpp"

namespace ui {

class Label : public engine::Component, public ILabel {
public:
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }
    engine::Color GetColor() const override { return color_; }
    void SetColor(engine::Color color) override { color_ = color; }

private:
    std::string text_;
    engine::Color color_ = engine::Color::White();
};

}  // namespace ui
