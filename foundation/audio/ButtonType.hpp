#pragma once
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::audio {

// Which click a button makes.
enum class ButtonType : std::int32_t { Generic = 0, Switch = 1, MainViewTab = 2, Back = 3 };
QB_ENUM_NAMES(ButtonType, Generic, Switch, MainViewTab, Back)

}  // namespace kq::lib::audio
