#pragma once
// Shared by the fuzz targets: the input as text, and the console log switched off (every refused
// input logs its error; printing them would slow the runs and bury the fuzzer's own report).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Log.hpp"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
}

// Stops the run with the fuzzer's crash report when a property of the code under test fails.
inline void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzz
