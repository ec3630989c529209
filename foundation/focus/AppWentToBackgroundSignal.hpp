#pragma once
namespace kq::lib {

// The app left the foreground.
struct AppWentToBackgroundSignal {};

}  // namespace kq::lib
