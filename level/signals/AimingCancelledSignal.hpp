#pragma once
// Fired when an aiming sample gives no shot; the previews and highlights of the sample are cleared.
namespace kq::lib::bubbleshooter::signals {

struct AimingCancelledSignal {};

}  // namespace kq::lib::bubbleshooter::signals
