#pragma once
// The kinds of log message callers distinguish; the logger's levels are fewer
// (see LogLevel), and each caller maps these onto them.

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

}  // namespace engine
