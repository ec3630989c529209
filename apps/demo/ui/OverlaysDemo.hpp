#pragma once
// `./play --ui-demo --page overlays`: the page of the screens that cover others. A home screen
// over a scene camera (the teal) opens a popup whose move-and-fade animator captures the scene
// beneath into a still and switches the camera off until the popup goes; shows the busy spinner
// for two seconds; loses the connection (the connecting overlay, then the information popup,
// whose button closes it); asks the shared confirmation question; and shows toasters one after
// another. The fixture (apps/demo/ui/overlays.json, built into the executable) holds the
// storyboard, the animators and the templates. The trace gets "click" lines, the navigator's
// lines, "camera" lines when the scene camera is switched and "toaster" lines.
#include "apps/demo/ui/UiGallery.hpp"

namespace kq::apps {

// 0 when it ran, 1 when the trace cannot be written or the page cannot be made, 2 when the view
// does not open.
int RunOverlaysDemo(const UiGalleryOptions& options);

// The fixture: {"storyboard", "animators", "templates"}.
const char* OverlaysDemoFixture();

}  // namespace kq::apps
