#pragma once
// A text label that keeps its text and every text it was given, in order.
#include <string>
#include <vector>

#include "platform/ui/ILabel.hpp"

namespace testsupport {

class RecordingLabel final : public ::ui::ILabel {
public:
    const std::string& Text() const override { return text; }
    void SetText(std::string value) override {
        text = std::move(value);
        shown.push_back(text);
    }
    engine::Color GetColor() const override { return {}; }
    void SetColor(engine::Color) override {}
    std::string text;
    std::vector<std::string> shown;
};

}  // namespace testsupport
