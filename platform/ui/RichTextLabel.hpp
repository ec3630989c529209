#pragma once
// A label whose text may carry inline style markup (Markup.hpp). Code that drives labels prefers
// it over a plain Label on the same object.
#include "platform/ui/Label.hpp"

namespace ui {

class RichTextLabel final : public Label {
public:
    bool ReadsMarkup() const override { return true; }
};

}  // namespace ui
