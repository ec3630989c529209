#pragma once
// `./play --ui-demo --page hud`: the metagame HUD. The coin counter, the experience bar and the
// lives counter at the top, the navigation bar with a badge on its characters' item at the bottom.
// "Grant" flies 120 coins, 70 experience points (past the next level: the bar fills and shows its
// overlay) and 2 lives in, counting up to the real values; "Spend 30" counts the coins down;
// "New character" lights "!" on the characters' item. The badge is stored in the player
// preferences of `--data-dir` when the page ends, and shown again by the next start. The trace
// gets "click" lines and "hud" lines (each flight's start and end, the counters' texts, the badge).
#include "apps/demo/ui/UiGallery.hpp"

namespace kq::apps {

// 0 when it ran, 1 when the trace cannot be written, 2 when the view does not open.
int RunHudDemo(const UiGalleryOptions& options);

}  // namespace kq::apps
