/*
 * Converts in both directions by searching one table, so the two lookups cannot disagree.
 */
#include "board/utils/qb/BubbleColorExtension.hpp"

#include <array>
#include <utility>

namespace kq::qb::rack::utils {
namespace {

using lib::rack::BubbleColor;

// Colours and names each appear once, so Color4 gives "Red" and "Red" gives Color4 again.
constexpr std::array<std::pair<BubbleColor, std::string_view>, 6> kNames{{
    {BubbleColor::Color1, "Blue"},
    {BubbleColor::Color2, "Green"},
    {BubbleColor::Color3, "Purple"},
    {BubbleColor::Color4, "Red"},
    {BubbleColor::Color5, "Yellow"},
    {BubbleColor::Color6, "Orange"},
}};

}  // namespace

std::string BubbleColorExtension::ConvertToRealColor(BubbleColor bubbleColor) {
    for (const auto& [color, name] : kNames) {
        if (color == bubbleColor) return std::string(name);
    }
    // This text is not in the table, so converting it back falls through to BubbleColor::None.
    return "None";
}

BubbleColor BubbleColorExtension::ConvertToBubbleColor(std::string_view realColorName) {
    for (const auto& [color, name] : kNames) {
        if (name == realColorName) return color;
    }
    return BubbleColor::None;
}

}  // namespace kq::qb::rack::utils
