#pragma once
// Metagame bus: the metagame state machine entered a state; State is that state's exact class.
#include <typeindex>
#include <typeinfo>

namespace kq::lib::signals {

struct MetagameStateChangedSignal {
    std::type_index State = typeid(void);
};

}  // namespace kq::lib::signals
