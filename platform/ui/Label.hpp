#pragma once
// A text label drawn in DejaVu Sans (Sans Bold when bold) at its size in canvas units, placed in
// its rectangle by its alignment, wrapped or cut with an ellipsis as its overflow says. A plain
// Label draws its text as written; a RichTextLabel reads the markup (Markup.hpp). The laid-out
// text and its rasterised runs are kept until the text, its style, its rectangle or the
// canvas's scale change.
#include <string>
#include <vector>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/ILabel.hpp"
#include "platform/ui/TextRenderer.hpp"

namespace ui {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Label : public Graphic, public ILabel {
public:
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }
    engine::Color GetColor() const override { return Graphic::Color(); }
    void SetColor(engine::Color color) override { Graphic::SetColor(color); }

    float fontSize = 36.0f;
    bool bold = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;
    // Sprites of <sprite name="x"> are the texture library's "sheet/x" ("x" without a sheet).
    std::string spriteSheet;

    virtual bool ReadsMarkup() const { return false; }
    // The text as a reader sees it (markup taken out).
    std::string ShownText() const;
    // The size the text takes on one line per line break, in canvas units.
    engine::Vector2 PreferredSize() const;
    // The text laid out in the current rectangle at the scale.
    const TextLayout& CurrentLayout(float scale) const;

    void Fill(GeometryList& out, const GraphicContext& context) const override;

private:
    std::vector<MarkupSpan> Spans() const;

    std::string text_;
    struct Cache {
        bool valid = false;
        std::string text;
        float fontSize = 0, width = 0, height = 0, scale = 0, lineSpacing = 0;
        bool bold = false, markup = false;
        TextOverflow overflow = TextOverflow::Wrap;
        TextLayout layout;
        std::vector<render::TextureHandle> textures;
    };
    mutable Cache cache_;
};

}  // namespace ui
