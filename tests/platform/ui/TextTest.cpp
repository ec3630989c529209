/*
 * Checks text from markup to pixels. Markup is first parsed into spans of one style each, the
 * layout then places those spans in lines under a width, a height and an overflow rule, and labels
 * finally draw the result into a frame. The layout tests take their widths from the renderer's own
 * measurements instead of fixed numbers, so they do not depend on the exact shapes of the font.
 * The drawing tests read the frame back, once by counting colours and once by comparing it with
 * the raster of a word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Markup.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "platform/ui/TextRenderer.hpp"

namespace {

using engine::Color;
using ui::Markup;
using ui::MarkupSpan;

// A span as the table writes it: text, bold, colour (none), size, sprite.
MarkupSpan S(std::string text, bool bold = false, std::optional<Color> color = std::nullopt, float size = 10.0f,
             std::string sprite = {}) {
    return {std::move(text), bold, color, size, std::move(sprite)};
}

TEST(Markup, ParsesTheTagsItKnowsAndKeepsEverythingElseAsWritten) {
    const Color red{1, 0, 0, 1};
    // The alpha byte 80 in hexadecimal is 128, and the spans are compared as a whole, so the
    // fraction is written out instead of rounded to 0.5.
    const Color halfBlue{0, 0, 1, 128.0f / 255.0f};
    struct Case {
        const char* text;
        std::vector<MarkupSpan> spans;
    };
    // A percentage refers to the base size of 10 passed to Parse, so 50% gives 5 and 200% gives
    // 20. Closing a tag returns to the enclosing style: after the red "e", the "s" is still bold
    // at 20, and the "t" is bold at 10. In the last row the inner closing tag ends only the inner
    // bold, and neighbours of equal style join into the one span "abc".
    const Case cases[] = {
        {"plain", {S("plain")}},
        {"a<b>b</b>c", {S("a"), S("b", true), S("c")}},
        {"<color=#FF0000>r</color>", {S("r", false, red)}},
        {"<color=#0000ff80>t</color>", {S("t", false, halfBlue)}},
        {"<size=20>x</size><size=50%>y</size>", {S("x", false, std::nullopt, 20), S("y", false, std::nullopt, 5)}},
        {"<b><size=200%>n<color=#FF0000>e</color>s</size>t</b>",
         {S("n", true, std::nullopt, 20), S("e", true, red, 20), S("s", true, std::nullopt, 20), S("t", true)}},
        {"<b>open to the end", {S("open to the end", true)}},
        {"<i>unknown</i>", {S("<i>unknown</i>")}},
        {"<color=red>named</color>", {S("<color=red>named</color>")}},
        {"<color=#12345>short</color>", {S("<color=#12345>short</color>")}},
        {"<size=abc>x</size>", {S("<size=abc>x</size>")}},
        {"</b>stray", {S("</b>stray")}},
        {"a < b > c", {S("a < b > c")}},
        {"no end <b", {S("no end <b")}},
        {"x<sprite name=\"star\">y", {S("x"), S("", false, std::nullopt, 10, "star"), S("y")}},
        {"<sprite name=coin/>", {S("", false, std::nullopt, 10, "coin")}},
        {"<sprite name=\"\">", {S("<sprite name=\"\">")}},
        {"<b>a<b>b</b>c</b>d", {S("abc", true), S("d")}},
    };
    // The base size must equal the default size in S, or the rows that do not name a size would
    // fail.
    for (const Case& c : cases) EXPECT_EQ(Markup::Parse(c.text, 10.0f, false), c.spans) << c.text;
}

TEST(Markup, StripShowsTheTextAReaderSees) {
    // A sprite leaves nothing behind in the stripped text, while a tag the parser does not know
    // stays, just as it does in Parse.
    EXPECT_EQ(Markup::Strip("<b>Level</b> <color=#FFCC00>12</color><sprite name=\"star\">"), "Level 12");
    EXPECT_EQ(Markup::Strip("<i>kept</i>"), "<i>kept</i>");
}

// The base size of 20 matches the size given to MeasurePixels in the tests, which makes the widths
// comparable. A height of 0 sets no limit: the wrapping tests get several lines with it.
ui::TextLayout LayoutOf(const std::string& text, float width, ui::TextOverflow overflow, float height = 0.0f) {
    ui::TextSettings settings;
    settings.width = width;
    settings.height = height;
    settings.overflow = overflow;
    return ui::TextRenderer::Layout(Markup::Parse(text, 20.0f, false), settings);
}

// A line can consist of several runs, so they are joined by their line number. The list is sized
// by the line widths, so a line without runs would still appear as an empty string.
std::vector<std::string> Lines(const ui::TextLayout& layout) {
    std::vector<std::string> lines(layout.lineWidths.size());
    for (const auto& run : layout.runs) lines[static_cast<std::size_t>(run.line)] += run.text;
    return lines;
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndMeasuresItsWidth) {
    ASSERT_TRUE(ui::TextRenderer::Available());
    const float wordA = static_cast<float>(ui::TextRenderer::MeasurePixels("alpha", false, 20));
    const float both = static_cast<float>(ui::TextRenderer::MeasurePixels("alpha beta", false, 20));
    // Wide enough for both words: one line as wide as the measured text.
    const auto one = LayoutOf("alpha beta", both + 1.0f, ui::TextOverflow::Wrap);
    EXPECT_EQ(Lines(one), (std::vector<std::string>{"alpha beta"}));
    EXPECT_NEAR(one.width, both, 1.0f);
    // Just too narrow: the second word moves down and the space is dropped.
    const auto two = LayoutOf("alpha beta", both - 1.0f, ui::TextOverflow::Wrap);
    EXPECT_EQ(Lines(two), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_NEAR(two.width, wordA, 1.0f);
    // The factor stays a little below 2 to leave room for rounding in the line heights.
    EXPECT_GT(two.height, one.height * 1.9f);
    // A word wider than the line is broken between characters, every piece within the width.
    const auto broken = LayoutOf("abcdefghijklmnop", wordA, ui::TextOverflow::Wrap);
    ASSERT_GT(broken.lineWidths.size(), 1u);
    std::string joined;
    for (const auto& line : Lines(broken)) joined += line;
    // The joined pieces must give back the word exactly, so breaking neither loses a character nor
    // adds a hyphen.
    EXPECT_EQ(joined, "abcdefghijklmnop");
    for (float w : broken.lineWidths) EXPECT_LE(w, wordA + 0.5f);
    // Without wrapping, the width is ignored and line breaks still count.
    EXPECT_EQ(Lines(LayoutOf("alpha beta\ngamma", 10.0f, ui::TextOverflow::Overflow)),
              (std::vector<std::string>{"alpha beta", "gamma"}));
}

TEST(TextLayout, TheEllipsisCutsWhatDoesNotFitAndEndsTheLastLine) {
    const float both = static_cast<float>(ui::TextRenderer::MeasurePixels("alpha beta", false, 20));
    const float lineHeight = LayoutOf("alpha", 0.0f, ui::TextOverflow::Overflow).height;
    // One and a half line heights hold one whole line but not a second. The four words need more
    // than one line at this width, so the text has to be cut after the first.
    const auto cut = LayoutOf("alpha beta gamma delta", both + 1.0f, ui::TextOverflow::Ellipsis, lineHeight * 1.5f);
    ASSERT_EQ(cut.lineWidths.size(), 1u);
    EXPECT_TRUE(cut.cut);
    const std::string line = Lines(cut)[0];
    EXPECT_TRUE(line.ends_with("\xE2\x80\xA6")) << line;
    // The width limit includes the ellipsis, so text has to give way to make room for it.
    EXPECT_LE(cut.width, both + 1.0f);
    const auto fits = LayoutOf("alpha", 200.0f, ui::TextOverflow::Ellipsis, lineHeight * 1.5f);
    EXPECT_FALSE(fits.cut);
    EXPECT_EQ(Lines(fits)[0], "alpha");
}

TEST(TextLayout, RussianAndGermanTextsHaveEveryGlyphAndWrapByWords) {
    const std::string russian = "Сыграть ещё раз";
    const std::string german = "Größenänderung übernehmen";
    for (const std::string& text : {russian, german}) {
        EXPECT_TRUE(ui::TextRenderer::HasGlyphs(text, false)) << text;
        EXPECT_TRUE(ui::TextRenderer::HasGlyphs(text, true)) << text;
    }
    EXPECT_FALSE(ui::TextRenderer::HasGlyphs("\xE6\xBC\xA2", false)) << "a Han character is not in the font";
    // Measuring the first two words sets a width that holds them but not the third, so the break
    // must fall before the last word. The German text below is split after its first word in the
    // same way.
    const float first = static_cast<float>(ui::TextRenderer::MeasurePixels("Сыграть ещё", false, 20));
    EXPECT_EQ(Lines(LayoutOf(russian, first + 1.0f, ui::TextOverflow::Wrap)), (std::vector<std::string>{"Сыграть ещё", "раз"}));
    const float word = static_cast<float>(ui::TextRenderer::MeasurePixels("Größenänderung", false, 20));
    EXPECT_EQ(Lines(LayoutOf(german, word + 1.0f, ui::TextOverflow::Wrap)),
              (std::vector<std::string>{"Größenänderung", "übernehmen"}));
    // Fourteen letters, a space and ten letters make 25. The four letters ö, ß, ä and ü take two
    // bytes each, so the string is 29 bytes long.
    EXPECT_EQ(ui::CodePointCount(german), 25u);
}

TEST(LabelDraw, RichTextDrawsItsColoursBoldAndSpritesInsideItsRectangle) {
    auto star = std::make_shared<render::Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) star->SetPixel(x, y, {0, 0, 1, 1});
    // The name is the label's sprite sheet, a slash and the sprite's name in the markup, so
    // "icons" and "star" below lead to this texture.
    render::TextureLibrary::Add("icons/star", star);
    uitest::UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& node = scene.AddNode(canvas.GetGameObject(), "label", {0, 0}, {200, 100});
    auto& label = node.AddComponent<ui::RichTextLabel>();
    label.fontSize = 60;
    label.alignment = ui::TextAlignment::MiddleLeft;
    label.spriteSheet = "icons";
    label.SetText("<color=#FF0000>\xE2\x96\x88</color><sprite name=\"star\"><b>\xE2\x96\x88</b>");
    scene.Draw();
    int red = 0, blue = 0, white = 0;
    // The bounds start crossed over, so a frame with nothing drawn gives a negative width and
    // fails the checks below instead of passing by chance.
    int minX = uitest::kWidth, maxX = 0;
    for (int y = 0; y < uitest::kHeight; ++y) {
        for (int x = 0; x < uitest::kWidth; ++x) {
            const Color c = scene.frame->GetPixel(x, y);
            if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red;
            if (c.b > 0.9f && c.r < 0.1f) ++blue;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
            // Everything bright enough counts as drawn, whatever its colour, so the bounds span
            // the red block, the sprite and the bold block together.
            if (c.r + c.g + c.b > 0.5f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    EXPECT_GT(red, 200) << "the red block";
    EXPECT_GT(blue, 200) << "the sprite";
    EXPECT_GT(white, 200) << "the bold block in the label's colour";
    EXPECT_LT(minX, 10) << "aligned to the left";
    const engine::Vector2 preferred = label.PreferredSize();
    // Both outer columns belong to the drawn width, hence the added 1.
    EXPECT_NEAR(static_cast<float>(maxX - minX + 1), preferred.x, 6.0f) << "drawn as wide as it measures";
    // The library is shared by the whole program, so the star must not stay for later tests. The
    // checks above do not end the test when they fail, so this line is still reached.
    render::TextureLibrary::Reset();
}

// A word is drawn as its raster, pixel for pixel: wherever the label lands between two pixels and
// whatever the canvas's scale, the frame holds the mask of the whole word at one whole-pixel place.
// (A copy whose size was taken from its two edges rounded apart came out a column wider or
// narrower at some places and was resampled: a doubled or dropped column, seen as a stray dot
// inside a bold word and as uneven spacing in small windows.)
TEST(LabelDraw, AWordIsDrawnAsItsRasterAtAnyFractionalPlaceAndScale) {
    const std::string word = "PopupOverPopup";
    struct Case {
        float scale;
        float fontSize;
    };
    // The rows reach nearly the same pixel size by different scales: 14, 14, 13.5 rounded up to
    // 14, and 14.8 rounded to 15. The raster below has to be asked for at the rounded size.
    const Case cases[] = {{1.0f, 14.0f}, {0.5f, 28.0f}, {0.75f, 18.0f}, {0.37f, 40.0f}};
    for (const Case& c : cases) {
        const int pixelSize = static_cast<int>(std::lround(c.fontSize * c.scale));
        const auto mask = ui::TextRenderer::Raster(word, true, pixelSize);
        ASSERT_NE(mask, nullptr);
        const int mw = mask->Width(), mh = mask->Height();
        ASSERT_LT(mw + 8, uitest::kWidth) << "the word fits the frame";
        // Ten steps of a tenth move the left edge from 20.0 to 20.9 pixels, which covers the
        // fractions a label can land on.
        for (int tenth = 0; tenth < 10; ++tenth) {
            const float leftPixels = 20.0f + static_cast<float>(tenth) / 10.0f;
            uitest::UiScene scene;
            auto& canvas = scene.AddCanvas();
            canvas.GetGameObject().AddComponent<ui::CanvasScaler>().scaleFactor = c.scale;
            // Node positions are in canvas units, which the scale multiplies. A left edge of 20.5
            // pixels at a scale of 0.5 therefore needs 41 units.
            const float left = leftPixels / c.scale;
            auto& node = scene.AddNode(canvas.GetGameObject(), "label", {left, 0.0f},
                                       {left + 180.0f / c.scale, 100.0f / c.scale});
            auto& label = node.AddComponent<ui::Label>();
            label.fontSize = c.fontSize;
            label.bold = true;
            label.alignment = ui::TextAlignment::MiddleLeft;
            label.SetText(word);
            scene.Draw();
            const std::string what = "scale " + std::to_string(c.scale) + ", left at " + std::to_string(leftPixels);
            // The best whole-pixel place of the mask in the frame, and how far the frame is from it there.
            float best = 1e9f;
            // The label centres the word vertically, so every row is tried, while the left edge is
            // known to within a pixel and a few columns around 20 are enough.
            for (int dy = -3; dy <= uitest::kHeight - mh + 3; ++dy) {
                for (int dx = 17; dx <= 23; ++dx) {
                    float worst = 0.0f;
                    // A place is judged by its worst pixel. Once that is no better than the best
                    // place so far, the remaining rows cannot change the result and are skipped,
                    // which keeps the search short.
                    for (int y = 0; y < mh && worst < best; ++y) {
                        for (int x = 0; x < mw; ++x) {
                            const int fx = dx + x, fy = dy + y;
                            // Pixels outside the frame count as black, so a place that pushes part
                            // of the word off the frame scores badly, while the empty margin of
                            // the mask may hang over.
                            const float shown = fx >= 0 && fy >= 0 && fx < uitest::kWidth && fy < uitest::kHeight
                                                    ? scene.frame->GetPixel(fx, fy).r
                                                    : 0.0f;
                            // The mask keeps its coverage in the fourth byte of each pixel.
                            // Comparing it with the frame's red channel works only because the
                            // label is white on black; another text colour or background would
                            // break the comparison.
                            const float alpha = mask->RawPixels()[(static_cast<std::size_t>(y) * mw + x) * 4 + 3] / 255.0f;
                            worst = std::max(worst, std::abs(shown - alpha));
                        }
                    }
                    best = std::min(best, worst);
                }
            }
            // The limit allows about five steps out of 255 for rounding, far less than a resampled
            // edge would differ.
            EXPECT_LT(best, 0.02f) << what << ": the word is not its raster at any whole-pixel place";
        }
    }
}

}  // namespace
