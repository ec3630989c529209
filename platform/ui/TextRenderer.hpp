#pragma once
// Text in DejaVu Sans and DejaVu Sans Bold through SDL2_ttf. Spans of markup are laid out into
// lines (wrapped at spaces, words longer than the width broken between characters, an ellipsis
// where the text is cut), and each run of one style on a line is rasterised once (per text,
// boldness and pixel size) into a white mask that is kept and drawn tinted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/ui/Markup.hpp"

namespace ui {

enum class TextOverflow { Overflow = 0, Wrap = 1, Ellipsis = 2 };

struct TextSettings {
    float width = 0.0f;    // canvas units; wrapping and the ellipsis need it
    float height = 0.0f;   // canvas units; the ellipsis cuts lines below it
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;  // a factor of the line height
    float scale = 1.0f;        // pixels per canvas unit
};

// One run or sprite placed in the text block: x from its left edge, y from its top edge down
// to the run's top, both in canvas units.
struct PlacedRun {
    std::string text;
    bool bold = false;
    std::optional<engine::Color> color;
    int pixelSize = 0;
    std::string sprite;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    std::vector<float> lineWidths;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // every line
    bool cut = false;     // the ellipsis shortened it
};

class TextRenderer {
public:
    static TextLayout Layout(const std::vector<MarkupSpan>& spans, const TextSettings& settings);
    // The white mask of the run (alpha is the glyph coverage), made on first use and kept.
    static render::TextureHandle Raster(const std::string& text, bool bold, int pixelSize);
    // Pixel width of a run as it is rasterised.
    static int MeasurePixels(std::string_view text, bool bold, int pixelSize);
    // Whether the font has a glyph for every code point of the text (spaces and line breaks pass).
    static bool HasGlyphs(std::string_view text, bool bold);
    // How many runs were rasterised since the start (a frame that changed nothing adds none).
    static std::uint64_t RasterCount();
    // False (logged once) when the fonts cannot be opened; text then measures and draws nothing.
    static bool Available();
};

// Code points of UTF-8 text (a malformed byte counts as one).
std::vector<std::string_view> SplitCodePoints(std::string_view text);
std::size_t CodePointCount(std::string_view text);

}  // namespace ui
