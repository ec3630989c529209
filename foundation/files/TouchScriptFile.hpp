#pragma once
// A touch script read from its file (see ::input::ScriptedTouchSource for the form).
#include <optional>
#include <string>

#include "platform/input/ScriptedTouchSource.hpp"

namespace kq::lib {

// The script; none with a logged error ("Touch script: ...") when the file cannot be read or is no script.
std::optional<::input::ScriptedTouchSource> LoadTouchScriptFile(const std::string& path);

}  // namespace kq::lib
