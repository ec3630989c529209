#pragma once
// A label whose text may carry inline style markup; the text renderer reads the markup.
// Code that drives labels prefers it over a plain Label on the same object.
#include "platform/ui/Label.hpp"

namespace ui {

class RichTextLabel final : public Label {};

}  // namespace ui
