#pragma once
// What the game asks of a text label; the text renderer implements it.
#include <string>

#include "platform/engine/Math.hpp"

namespace ui {

class ILabel {
public:
    virtual ~ILabel() = default;
    virtual const std::string& Text() const = 0;
    virtual void SetText(std::string text) = 0;
    virtual engine::Color GetColor() const = 0;
    virtual void SetColor(engine::Color color) = 0;
};

}  // namespace ui
