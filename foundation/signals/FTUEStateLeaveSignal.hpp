#pragma once
// The running tutorial state has ended.

namespace kq::lib::signals {

class FTUEStateLeaveSignal {};

}  // namespace kq::lib::signals
