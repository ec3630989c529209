#pragma once
// `./play --ui-demo`: a gallery of the interface controls (buttons, a toggle group, a slider, a
// text field, a 200-row list, labels in seven languages) and, behind its "Widgets" button, a page
// with tabs and a 3D carousel, in a window or headless, driven by the mouse or a scripted finger.
// Its templates are built into the executable.
#include <string>

#include "apps/GameView.hpp"

namespace kq::apps {

struct UiGalleryOptions {
    GameViewOptions view;
    // Frames to run; 0: until the window is closed (headless: 240).
    int frames = 0;
    // The trace of clicks, toggles, slider moves, submits and screenshots; empty for none.
    std::string tracePath;
    // The persistent data folder (player preferences) of the pages that keep state; empty: the
    // platform's default folder.
    std::string dataDir;
};

// 0 when it ran, 1 when the trace cannot be written or the gallery cannot be made, 2 when the
// view does not open.
int RunUiGallery(const UiGalleryOptions& options);

const char* UiGalleryTemplate();
const char* UiGalleryRowTemplate();
// The widgets page (tabs and a carousel), its tab configuration and its 3D stage with the
// carousel's items.
const char* UiGalleryWidgetsTemplate();
const char* UiGalleryTabsConfiguration();
const char* UiGalleryStage();

}  // namespace kq::apps
