/*
 * Lays a label's text out into runs and draws each run as one textured quad. Fill asks
 * CurrentLayout for the runs, which also refreshes the list of their textures in the cache, then
 * places them by the alignment. Colour and alignment are applied while filling, so changing them
 * costs no new layout.
 */
#include "platform/ui/Label.hpp"

#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {

std::vector<MarkupSpan> Label::Spans() const {
    return ReadsMarkup() ? Markup::Parse(text_, fontSize, bold) : Markup::Plain(text_, fontSize, bold);
}

std::string Label::ShownText() const { return ReadsMarkup() ? Markup::Strip(text_) : text_; }

// Lays out without a width and outside the cache, so the result does not depend on the current
// rectangle and a fitter may resize that rectangle from it. Every call does the layout again.
engine::Vector2 Label::PreferredSize() const {
    TextSettings settings;
    settings.overflow = TextOverflow::Overflow;
    settings.lineSpacing = lineSpacing;
    const TextLayout layout = TextRenderer::Layout(Spans(), settings);
    return {layout.width, layout.height};
}

// The returned reference points into the cache, and a later call with another scale, text or style
// overwrites what it refers to.
const TextLayout& Label::CurrentLayout(float scale) const {
    const RectTransform* rect = Rect();
    const engine::Rect r = rect != nullptr ? rect->GetRect() : engine::Rect{};
    Cache& c = cache_;
    if (c.valid && c.text == text_ && c.fontSize == fontSize && c.width == r.width && c.height == r.height &&
        c.scale == scale && c.lineSpacing == lineSpacing && c.bold == bold && c.markup == ReadsMarkup() &&
        c.overflow == overflow) {
        return c.layout;
    }
    c.valid = true;
    c.text = text_;
    c.fontSize = fontSize;
    c.width = r.width;
    c.height = r.height;
    c.scale = scale;
    c.lineSpacing = lineSpacing;
    c.bold = bold;
    c.markup = ReadsMarkup();
    c.overflow = overflow;
    TextSettings settings;
    settings.width = r.width;
    settings.height = r.height;
    settings.overflow = overflow;
    settings.lineSpacing = lineSpacing;
    settings.scale = scale;
    c.layout = TextRenderer::Layout(Spans(), settings);
    c.textures.clear();
    // Exactly one texture per run, null ones included, because Fill pairs the two lists by index.
    for (const PlacedRun& run : c.layout.runs) {
        if (!run.sprite.empty()) {
            c.textures.push_back(render::TextureLibrary::Texture(spriteSheet.empty() ? run.sprite : spriteSheet + "/" + run.sprite));
        } else {
            c.textures.push_back(TextRenderer::Raster(run.text, run.bold, run.pixelSize));
        }
    }
    return c.layout;
}

void Label::Fill(GeometryList& out, const GraphicContext& context) const {
    const RectTransform* rect = Rect();
    if (rect == nullptr || text_.empty()) return;
    // The scale divides the raster sizes below, so zero or less is replaced by 1.
    const float scale = context.scaleFactor > 0.0f ? context.scaleFactor : 1.0f;
    const TextLayout& layout = CurrentLayout(scale);
    const engine::Rect r = rect->GetRect();
    const int a = static_cast<int>(alignment);
    // The enum is a grid of three columns: MiddleRight is 5, so 5 % 3 = 2 gives h = 1 (right) and
    // 5 / 3 = 1 gives v = 0.5 (middle).
    const float h = static_cast<float>(a % 3) * 0.5f;
    const float v = static_cast<float>(a / 3) * 0.5f;
    // A text 40 high in a rectangle of 100, set in the middle, starts 30 below the upper edge.
    const float top = r.YMax() - (r.height - layout.height) * v;
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        const PlacedRun& run = layout.runs[i];
        const render::TextureHandle& texture = cache_.textures[i];
        if (!texture) continue;
        const float lineWidth = layout.lineWidths[static_cast<std::size_t>(run.line)];
        const float x = r.x + (r.width - lineWidth) * h + run.x;
        float w = run.width, ht = run.height;
        if (run.sprite.empty()) {
            // The raster's own size, so that a pixel of the mask is a pixel on the screen.
            w = static_cast<float>(texture->Width()) / scale;
            ht = static_cast<float>(texture->Height()) / scale;
        }
        render::Geometry& g = out.Add();
        g.texture = texture;
        // Sprites ignore the markup's colour but still take the label's own colour and alpha.
        const engine::Color tint = run.sprite.empty() ? run.color.value_or(engine::Color::White()) : engine::Color::White();
        // Run positions count downwards from the top while local y points up, so the lower edge is
        // found by subtracting both the offset and the height.
        AddLocalQuad(g, {x, top - run.y - ht, w, ht}, Tinted(context, tint), {0.0f, 0.0f, 1.0f, 1.0f});
    }
}

}  // namespace ui
