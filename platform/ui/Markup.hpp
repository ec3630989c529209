#pragma once
// The label markup: <b>…</b> bold, <color=#RRGGBB>…</color> or #RRGGBBAA, <size=N>…</size> in
// canvas units or <size=N%> of the enclosing size, and <sprite name="…"> (an inline picture
// from the label's sprite sheet). Tags nest; a tag left open runs to the end of the text. A tag
// that is unknown or malformed, and a closing tag with nothing open of its kind, stay in the
// text as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"

namespace ui {

// A stretch of text of one style, or one inline sprite (sprite non-empty, text empty).
struct MarkupSpan {
    std::string text;
    bool bold = false;
    std::optional<engine::Color> color;  // none: the label's colour
    float size = 0.0f;                   // canvas units
    std::string sprite;
    bool operator==(const MarkupSpan&) const = default;
};

class Markup {
public:
    // The spans of the text in order; adjacent text of one style is one span.
    static std::vector<MarkupSpan> Parse(std::string_view text, float baseSize, bool baseBold);
    // The whole text as one span, without reading tags.
    static std::vector<MarkupSpan> Plain(std::string_view text, float baseSize, bool baseBold);
    // The text with the markup taken out (sprites dropped), as a reader sees it.
    static std::string Strip(std::string_view text);
    // "#RRGGBB" or "#RRGGBBAA" (hex digits of either case), or none.
    static std::optional<engine::Color> ParseHexColor(std::string_view text);
};

}  // namespace ui
