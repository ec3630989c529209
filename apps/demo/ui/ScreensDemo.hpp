#pragma once
// `./play --ui-demo --page screens`: the navigation page of the interface demo. A fixture
// storyboard (apps/demo/ui/screens.json, built into the executable) with a home screen whose
// buttons open a popup, a question and a popup filled by the typed edge; the popup opens another
// over itself; Escape closes the top dismissable screen; a guarded button ignores a quick second
// click. The trace gets the gallery's "click" lines and the navigator's "screen", "edge",
// "present", "dismiss" and "refused" lines.
#include <string>

#include "apps/demo/ui/UiGallery.hpp"

namespace kq::apps {

// 0 when it ran, 1 when the trace cannot be written or the page cannot be made, 2 when the view
// does not open.
int RunScreensDemo(const UiGalleryOptions& options);

// The fixture: {"storyboard": ..., "templates": {name: template}}.
const char* ScreensDemoFixture();

}  // namespace kq::apps
