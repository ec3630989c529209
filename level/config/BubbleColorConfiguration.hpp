#pragma once
// The shader colours of a bubble per bubble colour, and a record of the same fields that nothing reads.
#include <optional>
#include <vector>

#include "board/BubbleColor.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class BubbleColorConfiguration {
public:
    lib::rack::BubbleColor bubbleColor = lib::rack::BubbleColor::None;
    engine::Color mainColor{};
    engine::Color altColor{};
    engine::Color coreColor{};
    engine::Color shadowColor{};
};
QB_JSON_RECORD(BubbleColorConfiguration, bubbleColor, mainColor, altColor, coreColor, shadowColor)

class BubbleColorConfigurationCollection {
public:
    std::vector<BubbleColorConfiguration> bubbleColorConfigurations;

    // The first entry of that colour, or nothing.
    std::optional<BubbleColorConfiguration> GetBubbleColorConfig(lib::rack::BubbleColor color) const {
        for (const auto& entry : bubbleColorConfigurations)
            if (entry.bubbleColor == color) return entry;
        return std::nullopt;
    }
};
QB_JSON_RECORD(BubbleColorConfigurationCollection, bubbleColorConfigurations)

// The same five fields under another class; kept for content that names it.
class BubbleConfiguration : public BubbleColorConfiguration {};
QB_JSON_RECORD(BubbleConfiguration, bubbleColor, mainColor, altColor, coreColor, shadowColor)

}  // namespace kq::qb::bubbleshooter
