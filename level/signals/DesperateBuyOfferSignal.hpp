#pragma once
// Project bus: the continue offer is to be opened.

namespace kq::lib::bubbleshooter::signals {

struct DesperateBuyOfferSignal {};

}  // namespace kq::lib::bubbleshooter::signals
