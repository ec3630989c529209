#pragma once
// A tutorial state has started; the back button is ignored until it leaves.

namespace kq::lib::signals {

class FTUEStateEnterSignal {};

}  // namespace kq::lib::signals
