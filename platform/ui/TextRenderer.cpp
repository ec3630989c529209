/*
 * Measures, lays out and rasterises styled UTF-8 text. Layout cuts the spans into tokens, breaks
 * these into lines, shortens them when an ellipsis is asked for, and places runs of one style;
 * Raster turns a run into a texture. Layout measures in whole font pixels and divides by the scale
 * to get canvas units. Open fonts and finished textures sit in one state shared by the whole
 * program; it has no lock, so calls must not overlap between threads.
 */
#include "platform/ui/TextRenderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Log.hpp"
#include "platform/render/Texture2D.hpp"

namespace ui {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::size_t kMaxCachedRuns = 8192;
constexpr int kMaxPixelSize = 512;

struct Fonts {
    bool ready = false;
    bool failed = false;
    std::map<std::pair<bool, int>, TTF_Font*> open;
    std::unordered_map<std::string, render::TextureHandle> runs;
    std::uint64_t rasterised = 0;

    // Fonts go first, since TTF_CloseFont needs the library still running.
    ~Fonts() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        if (ready) TTF_Quit();
    }
};

Fonts& State() {
    static Fonts fonts;
    return fonts;
}

// A failed start is remembered and not retried. Font also sets failed when a file does not open;
// ready is tested first, so that does not block the fonts that do open.
bool Init() {
    Fonts& f = State();
    if (f.ready) return true;
    if (f.failed) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        f.failed = true;
        engine::Log::Error(std::string("text: the font library does not start: ") + TTF_GetError());
        return false;
    }
    f.ready = true;
    return true;
}

TTF_Font* Font(bool bold, int pixelSize) {
    if (!Init()) return nullptr;
    Fonts& f = State();
    // Clamped before the lookup, so sizes 600 and 512 share one open font.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = f.open.find({bold, pixelSize});
    if (it != f.open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (font == nullptr) {
        if (!f.failed) engine::Log::Error(std::string("text: cannot open the font ") + (bold ? kBold : kRegular) + ": " + TTF_GetError());
        f.failed = true;
        return nullptr;
    }
    f.open[{bold, pixelSize}] = font;
    return font;
}

// Reads the length from the high bits of the first byte: 0xE2 & 0xF0 is 0xE0, so three bytes. A
// stray continuation byte such as 0x80 matches none of the patterns and counts as one.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Expects one non-empty piece from SplitCodePoints, which has already checked the continuation
// bytes. For E2 80 A6 the parts are 0x2000, 0 and 0x26, giving 0x2026. The cast through unsigned
// char keeps high bytes from turning negative where char is signed.
uint32_t Decode(std::string_view cp) {
    const auto b = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(cp[i])); };
    switch (cp.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// A piece of one span. The span pointer borrows from the layout's input or its fallback, and width
// is in canvas units; for a sprite it is the span's size and the text is empty.
struct Token {
    enum class Kind { Word, Space, Newline, Sprite } kind;
    std::string text;
    const MarkupSpan* span;
    int pixelSize;
    float width;
};

bool SameStyle(const Token& a, const Token& b) {
    return a.kind != Token::Kind::Sprite && b.kind != Token::Kind::Sprite && a.span->bold == b.span->bold &&
           a.span->color == b.span->color && a.pixelSize == b.pixelSize;
}

int PixelSizeOf(const MarkupSpan& span, float scale) { return std::clamp(static_cast<int>(std::lround(span.size * scale)), 1, kMaxPixelSize); }

struct Metrics {
    float ascent;
    float height;
};

Metrics MetricsOf(bool bold, int pixelSize, float scale) {
    TTF_Font* font = Font(bold, pixelSize);
    if (font == nullptr) return {0.0f, 0.0f};
    return {static_cast<float>(TTF_FontAscent(font)) / scale, static_cast<float>(TTF_FontHeight(font)) / scale};
}

// Good for one Run call, as tokens_ and lines_ are filled and never reset. It keeps a reference to
// the spans, so they must outlive it.
class Layouter {
public:
    // A zero or negative scale becomes 1, as pixel measures are divided by it.
    Layouter(const std::vector<MarkupSpan>& spans, const TextSettings& settings)
        : spans_(spans), settings_(settings), scale_(settings.scale > 0.0f ? settings.scale : 1.0f) {}

    TextLayout Run() {
        Tokenise();
        BreakLines();
        if (settings_.overflow == TextOverflow::Ellipsis) Cut();
        return Place();
    }

private:
    float Width(std::string_view text, const MarkupSpan& span, int pixelSize) const {
        return static_cast<float>(TextRenderer::MeasurePixels(text, span.bold, pixelSize)) / scale_;
    }

    // "ab  cd" gives a word, one token of two spaces and a word. Tokens end with their span, so a
    // change of style inside a word is also a place where a line may break.
    void Tokenise() {
        for (const MarkupSpan& span : spans_) {
            const int px = PixelSizeOf(span, scale_);
            if (!span.sprite.empty()) {
                tokens_.push_back({Token::Kind::Sprite, {}, &span, px, span.size});
                continue;
            }
            std::size_t i = 0;
            while (i < span.text.size()) {
                const char c = span.text[i];
                if (c == '\n') {
                    tokens_.push_back({Token::Kind::Newline, "\n", &span, px, 0.0f});
                    ++i;
                    continue;
                }
                const bool space = c == ' ';
                std::size_t j = i;
                while (j < span.text.size() && span.text[j] != '\n' && (span.text[j] == ' ') == space) ++j;
                std::string piece = span.text.substr(i, j - i);
                const float w = Width(piece, span, px);
                tokens_.push_back({space ? Token::Kind::Space : Token::Kind::Word, std::move(piece), &span, px, w});
                i = j;
            }
        }
    }

    bool Wraps() const { return settings_.overflow != TextOverflow::Overflow && settings_.width > 0.0f; }

    float LineWidth(const std::vector<Token>& line) const {
        float w = 0.0f;
        for (const Token& t : line) w += t.width;
        return w;
    }

    static void TrimTrailingSpaces(std::vector<Token>& line) {
        while (!line.empty() && line.back().kind == Token::Kind::Space) line.pop_back();
    }

    void NewLine() {
        TrimTrailingSpaces(lines_.back());
        lines_.emplace_back();
    }

    void BreakLines() {
        lines_.emplace_back();
        for (Token& token : tokens_) {
            std::vector<Token>* line = &lines_.back();
            if (token.kind == Token::Kind::Newline) {
                lines_.emplace_back();
                continue;
            }
            if (!Wraps()) {
                line->push_back(token);
                continue;
            }
            if (token.kind == Token::Kind::Space) {
                if (!line->empty()) line->push_back(token);  // a wrapped line starts without spaces
                continue;
            }
            // Spaces are added without a width check, so the test falls to the next word: with
            // width 100, a word of 60, a space of 10 and a word of 40 make 110, and the last word
            // moves down.
            float used = LineWidth(*line);
            if (used + token.width > settings_.width && !line->empty()) {
                NewLine();
                line = &lines_.back();
                used = 0.0f;
            }
            if (token.width <= settings_.width || token.kind == Token::Kind::Sprite) {
                line->push_back(token);
                continue;
            }
            // A word wider than the line is broken between characters.
            std::string rest = token.text;
            // The current line is empty here, as a filled one was closed above. Each pass puts the
            // longest prefix that fits on a line, and the last part leaves its line open for the
            // words that follow.
            while (!rest.empty()) {
                const auto cps = SplitCodePoints(rest);
                std::size_t take = 0, bytes = 0;
                while (take < cps.size()) {
                    const std::size_t next = bytes + cps[take].size();
                    // At least one code point is taken each time, or a width narrower than a
                    // single character would loop forever. The whole prefix is measured, since
                    // kerning can make it differ from the sum of its characters.
                    if (take > 0 && Width(std::string_view(rest).substr(0, next), *token.span, token.pixelSize) > settings_.width)
                        break;
                    bytes = next;
                    ++take;
                }
                Token part = token;
                part.text = rest.substr(0, bytes);
                part.width = Width(part.text, *token.span, token.pixelSize);
                // Uses lines_.back() because NewLine in this loop leaves the line pointer out of
                // date.
                lines_.back().push_back(part);
                rest.erase(0, bytes);
                if (!rest.empty()) NewLine();
            }
        }
        TrimTrailingSpaces(lines_.back());
    }

    Metrics LineMetrics(const std::vector<Token>& line) const {
        Metrics m{0.0f, 0.0f};
        for (const Token& t : line) {
            // A sprite is a square with 85% of its side above the baseline: a side of 40 has 34
            // above and 6 below.
            const Metrics r = t.kind == Token::Kind::Sprite ? Metrics{t.width * 0.85f, t.width}
                                                            : MetricsOf(t.span->bold, t.pixelSize, scale_);
            m.ascent = std::max(m.ascent, r.ascent);
            m.height = std::max(m.height, r.height);
        }
        // A blank line takes the height of the first span's font, or of the fallback when there
        // are no spans, so that it still takes up room.
        if (m.height == 0.0f) {
            const MarkupSpan& span = spans_.empty() ? fallback_ : spans_.front();
            m = MetricsOf(span.bold, PixelSizeOf(span, scale_), scale_);
        }
        return m;
    }

    float LineHeight(const std::vector<Token>& line) const { return LineMetrics(line).height * settings_.lineSpacing; }

    // Keeps the lines that fit the height (at least one) and ends the text with an ellipsis
    // that fits the width when anything was left out or a line is too wide.
    void Cut() {
        std::size_t keep = lines_.size();
        if (settings_.height > 0.0f) {
            float total = 0.0f;
            keep = 0;
            for (const auto& line : lines_) {
                total += LineHeight(line);
                // With height 100 and lines of 40 the totals are 40, 80 and 120, so two lines
                // stay. The first stays even when it is too tall, and the small margin absorbs
                // float rounding.
                if (total > settings_.height + 1e-3f && keep > 0) break;
                ++keep;
            }
        }
        const bool dropped = keep < lines_.size();
        lines_.resize(keep);
        bool tooWide = false;
        for (const auto& line : lines_) tooWide = tooWide || (settings_.width > 0.0f && LineWidth(line) > settings_.width + 1e-3f);
        if (!dropped && !tooWide) return;
        cut_ = true;
        for (std::size_t l = 0; l < lines_.size(); ++l) {
            // The last kept line gets the ellipsis whenever this loop is reached, an earlier one
            // only when it is too wide.
            if (l + 1 < lines_.size() && !(settings_.width > 0.0f && LineWidth(lines_[l]) > settings_.width + 1e-3f)) continue;
            EndWithEllipsis(lines_[l]);
        }
    }

    // Picks the style of the last text on the line before removing anything, then drops code
    // points from the end until the rest fits beside the ellipsis: with width 100 and dots of 12,
    // the rest must come down to 88. If nothing fits, the ellipsis stands alone; with no width set
    // it is just added.
    void EndWithEllipsis(std::vector<Token>& line) {
        static const std::string kEllipsis = "\xE2\x80\xA6";
        const MarkupSpan* span = nullptr;
        int px = 0;
        for (const Token& t : line) {
            if (t.kind != Token::Kind::Sprite) {
                span = t.span;
                px = t.pixelSize;
            }
        }
        if (span == nullptr) {
            span = spans_.empty() ? &fallback_ : &spans_.front();
            px = PixelSizeOf(*span, scale_);
        }
        const float dots = Width(kEllipsis, *span, px);
        while (!line.empty() && settings_.width > 0.0f && LineWidth(line) + dots > settings_.width + 1e-3f) {
            Token& last = line.back();
            auto cps = SplitCodePoints(last.text);
            if (last.kind == Token::Kind::Sprite || cps.size() <= 1) {
                line.pop_back();
                TrimTrailingSpaces(line);
                continue;
            }
            last.text.resize(last.text.size() - cps.back().size());
            last.width = Width(last.text, *last.span, last.pixelSize);
        }
        line.push_back({Token::Kind::Word, kEllipsis, span, px, dots});
    }

    TextLayout Place() const {
        TextLayout out;
        out.cut = cut_;
        float top = 0.0f;
        int lineIndex = 0;
        for (const auto& line : lines_) {
            const Metrics m = LineMetrics(line);
            float x = 0.0f;
            std::size_t i = 0;
            while (i < line.size()) {
                const Token& t = line[i];
                PlacedRun run;
                run.line = lineIndex;
                run.bold = t.span->bold;
                run.color = t.span->color;
                run.pixelSize = t.pixelSize;
                run.x = x;
                if (t.kind == Token::Kind::Sprite) {
                    run.sprite = t.span->sprite;
                    run.width = run.height = t.width;
                    run.y = top + m.ascent - t.width * 0.85f;
                    ++i;
                } else {
                    std::size_t j = i;
                    while (j < line.size() && SameStyle(line[i], line[j])) run.text += line[j++].text;
                    i = j;
                    const Metrics r = MetricsOf(run.bold, run.pixelSize, scale_);
                    // The joined text is measured again, as its width can differ from the sum of
                    // its tokens' widths.
                    run.width = Width(run.text, *t.span, t.pixelSize);
                    run.height = r.height;
                    // Runs of different sizes share a baseline: with a line ascent of 40, a run of
                    // ascent 25 starts 15 below the line's top.
                    run.y = top + m.ascent - r.ascent;
                }
                x += run.width;
                out.runs.push_back(std::move(run));
            }
            out.lineWidths.push_back(x);
            out.width = std::max(out.width, x);
            // The spacing applies between lines only: three lines of 40 at spacing 1.5 take 60 +
            // 60 + 40 = 160.
            top += m.height * (lineIndex + 1 < static_cast<int>(lines_.size()) ? settings_.lineSpacing : 1.0f);
            ++lineIndex;
        }
        out.height = top;
        return out;
    }

    const std::vector<MarkupSpan>& spans_;
    TextSettings settings_;
    float scale_;
    MarkupSpan fallback_{{}, false, std::nullopt, 36.0f, {}};
    std::vector<Token> tokens_;
    std::vector<std::vector<Token>> lines_;
    bool cut_ = false;
};

}  // namespace

// The pieces are views into the text, in order and without gaps, so their sizes can be used to cut
// the string by bytes. A sequence that is cut short or has a wrong continuation byte yields its
// first byte alone, and reading goes on from the next.
std::vector<std::string_view> SplitCodePoints(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = CodePointLength(static_cast<unsigned char>(text[i]));
        if (i + n > text.size()) n = 1;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t CodePointCount(std::string_view text) { return SplitCodePoints(text).size(); }

bool TextRenderer::Available() { return Font(false, 16) != nullptr && Font(true, 16) != nullptr; }

// Returns 0 for empty text and when the font or the measuring fails, so layout goes on with zero
// widths.
int TextRenderer::MeasurePixels(std::string_view text, bool bold, int pixelSize) {
    if (text.empty()) return 0;
    TTF_Font* font = Font(bold, pixelSize);
    if (font == nullptr) return 0;
    int w = 0, h = 0;
    const std::string copy(text);
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool TextRenderer::HasGlyphs(std::string_view text, bool bold) {
    TTF_Font* font = Font(bold, 16);
    if (font == nullptr) return false;
    for (std::string_view cp : SplitCodePoints(text)) {
        const uint32_t code = Decode(cp);
        if (code == ' ' || code == '\n') continue;
        if (TTF_GlyphIsProvided32(font, code) == 0) return false;
    }
    return true;
}

std::uint64_t TextRenderer::RasterCount() { return State().rasterised; }

// Returns null for text that is empty or only spaces, and when a step fails; a failure is not
// kept, so the next call tries again.
render::TextureHandle TextRenderer::Raster(const std::string& text, bool bold, int pixelSize) {
    if (text.find_first_not_of(' ') == std::string::npos) return nullptr;
    Fonts& f = State();
    std::string key;
    key.reserve(text.size() + 8);
    key += bold ? 'B' : 'R';
    key += std::to_string(pixelSize);
    // The separator ends the size, so that size 1 with text "2a" and size 12 with text "a" get
    // different keys.
    key += '\x1f';
    key += text;
    if (auto it = f.runs.find(key); it != f.runs.end()) return it->second;
    TTF_Font* font = Font(bold, pixelSize);
    if (font == nullptr) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be longer than w * 4
        // bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(w) * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto texture = std::make_shared<render::Texture2D>(w, h);
    texture->SetRawPixels(w, h, std::move(pixels));
    // A full cache is emptied at once; textures that callers still hold live on through their
    // handles.
    if (f.runs.size() >= kMaxCachedRuns) f.runs.clear();
    ++f.rasterised;
    f.runs.emplace(std::move(key), texture);
    return texture;
}

TextLayout TextRenderer::Layout(const std::vector<MarkupSpan>& spans, const TextSettings& settings) {
    return Layouter(spans, settings).Run();
}

}  // namespace ui
