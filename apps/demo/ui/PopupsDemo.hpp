#pragma once
// The interface demo's popups page (--ui-demo --page popups): a home screen whose buttons raise
// the error popup (with its default texts, or with texts of its own), the generic modal popup
// around a sample unlocked item, and the rate-the-app prompt through its storyboard edge. The
// popups are the game's own classes with the game's templates; addresses go to the allow-listed
// opener (the build's store page). The fixture (apps/demo/ui/popups.json, written by
// tools/content/make_system_popups.py and built into the executable) holds the storyboard, the
// animator, the home screen and the modal's content. The trace gets "click" lines, the
// navigator's lines and "popups" lines (what the home screen saw: closed callbacks, the rated
// version).
#include "apps/demo/ui/UiGallery.hpp"

namespace kq::apps {

// 0 when it ran, 1 when the trace cannot be written or the page cannot be made, 2 when the view
// does not open.
int RunPopupsDemo(const UiGalleryOptions& options);

// The fixture {"storyboard", "animators", "templates"} and the game's three popup templates.
const char* PopupsDemoFixture();
const char* PopupsDemoErrorPopupTemplate();
const char* PopupsDemoGenericModalTemplate();
const char* PopupsDemoAppRatingTemplate();

}  // namespace kq::apps
