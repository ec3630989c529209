#pragma once
// A scene's storyboard is about to present its first (root) screen.

namespace kq::lib::signals {

class UiStoryboardLoadedSignal {};

}  // namespace kq::lib::signals
