/*
 * Turns label markup into styled spans with a single left-to-right scan. The parser holds one
 * current style and a stack of open tags; an opening tag saves the style and changes it, a closing
 * tag puts a saved one back, and characters outside tags go to the end of the span list under the
 * style in force. A bracketed piece that no rule accepts falls back to plain characters. Stripping
 * reuses the same parse, so both agree on what counts as a tag.
 */
#include "platform/ui/Markup.hpp"

#include <charconv>

namespace ui {
namespace {

// Gives -1 for a character that is not a hex digit, which callers must test before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Style {
    bool bold;
    std::optional<engine::Color> color;
    float size;
};

enum class Kind { Bold, Color, Size };

// One open tag: its kind and the style it replaced.
struct Open {
    // The whole style is saved, not just the property the tag changes, so restoring it also undoes
    // tags opened later.
    Kind kind;
    Style before;
};

class Parser {
public:
    Parser(float baseSize, bool baseBold) : style_{baseBold, std::nullopt, baseSize} {}

    // Moves the spans out at the end, so a parser serves one call.
    std::vector<MarkupSpan> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const std::size_t close = text.find('>', i + 1);
                // When the piece is refused, only the '<' becomes text and the scan goes on right
                // behind it. In "1 < <b>x</b>" the first '<' pairs with the '>' of the bold tag
                // and fails, yet the bold tag itself is still found.
                if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(std::string_view(&text[i], 1));
            ++i;
        }
        return std::move(spans_);
    }

private:
    // Applies the tag between the angle brackets; false when it is not one the markup knows.
    bool Tag(std::string_view tag) {
        if (tag == "b") return Push(Kind::Bold, [](Style& s) { s.bold = true; });
        if (tag == "/b") return Pop(Kind::Bold);
        if (tag == "/color") return Pop(Kind::Color);
        if (tag == "/size") return Pop(Kind::Size);
        if (tag.starts_with("color=")) {
            const auto color = Markup::ParseHexColor(tag.substr(6));
            // Returning before Push leaves the stack untouched, so a bad colour does not leave an
            // open tag behind.
            if (!color) return false;
            return Push(Kind::Color, [&](Style& s) { s.color = color; });
        }
        if (tag.starts_with("size=")) {
            std::string_view value = tag.substr(5);
            const bool percent = value.ends_with('%');
            if (percent) value.remove_suffix(1);
            float number = 0.0f;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The number must fill the whole value, so "20px" is refused, as are zero and negative
            // sizes.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty() || number <= 0.0f) return false;
            // A percentage multiplies the size in force: with a base of 40, a 50% tag gives 20 and
            // another inside it gives 10.
            return Push(Kind::Size, [&](Style& s) { s.size = percent ? s.size * number / 100.0f : number; });
        }
        if (tag.starts_with("sprite name=")) {
            std::string_view name = tag.substr(12);
            // The slash goes first, so that the closing quote is the last character when the
            // quotes are checked. Quotes may also be left out altogether.
            if (name.ends_with('/')) name.remove_suffix(1);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
            if (name.empty() || name.find_first_of("\"<> ") != std::string_view::npos) return false;
            MarkupSpan span;
            span.bold = style_.bold;
            span.color = style_.color;
            span.size = style_.size;
            span.sprite = std::string(name);
            // A sprite takes the current style but opens nothing, so it needs no closing tag.
            spans_.push_back(std::move(span));
            return true;
        }
        return false;
    }

    template <class F>
    bool Push(Kind kind, F change) {
        open_.push_back({kind, style_});
        change(style_);
        return true;
    }

    // Closes the innermost open tag of the kind (and what was opened inside it).
    bool Pop(Kind kind) {
        // Searches from the newest tag back. With bold opened and then a size inside it, closing
        // bold drops both, and a size closing tag after that finds nothing and stays as text.
        for (std::size_t j = open_.size(); j-- > 0;) {
            if (open_[j].kind != kind) continue;
            style_ = open_[j].before;
            open_.resize(j);
            return true;
        }
        return false;
    }

    void Append(std::string_view text) {
        if (!spans_.empty()) {
            MarkupSpan& last = spans_.back();
            // Text must not join a sprite's span, whose text stays empty. Comparing styles rather
            // than tags means that "a<b></b>b" still gives one span, "ab".
            if (last.sprite.empty() && last.bold == style_.bold && last.color == style_.color && last.size == style_.size) {
                last.text += text;
                return;
            }
        }
        spans_.push_back({std::string(text), style_.bold, style_.color, style_.size, {}});
    }

    Style style_;
    std::vector<Open> open_;
    std::vector<MarkupSpan> spans_;
};

}  // namespace

std::optional<engine::Color> Markup::ParseHexColor(std::string_view text) {
    // The length is tested first, so the first character is not read from an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three rounds and nine give four; without the fourth, alpha keeps its
    // 1. "#FF8000" becomes 1, about 0.502, 0 and 1.
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int hi = HexDigit(text[1 + c * 2]);
        const int lo = HexDigit(text[2 + c * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<MarkupSpan> Markup::Parse(std::string_view text, float baseSize, bool baseBold) {
    return Parser(baseSize, baseBold).Run(text);
}

std::vector<MarkupSpan> Markup::Plain(std::string_view text, float baseSize, bool baseBold) {
    // No spans for empty text, the same as Parse gives.
    if (text.empty()) return {};
    return {{std::string(text), baseBold, std::nullopt, baseSize, {}}};
}

std::string Markup::Strip(std::string_view text) {
    std::string out;
    // Only the text is read, so the base size and weight passed here do not affect the result.
    for (const MarkupSpan& span : Parse(text, 1.0f, false)) out += span.text;
    return out;
}

}  // namespace ui
