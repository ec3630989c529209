#pragma once
// The one way the game reads a whole local file it did not write itself in this run (level, task
// and start-settings files, bundle lists, title data, touch scripts, settings and saved records):
// the path must name a regular file (not a folder, a device or a pipe such as /dev/zero), no larger
// than the caller's cap, and every refusal says which file and why.
#include <cstdint>
#include <optional>
#include <string>

namespace kq::lib {

// Caps for the kinds of file read through ReadFileText, in bytes.
struct FileReadLimits {
    static constexpr std::uintmax_t kSmallJson = 1u << 20;  // settings, bundle lists, saved records: 1 MiB
    static constexpr std::uintmax_t kLargeJson = 64u << 20;  // level files, tasks, title data: 64 MiB
};

// The file's bytes; none with the reason in error (naming the path) when the path is missing, not
// a regular file, larger than maxBytes, or cannot be read.
std::optional<std::string> ReadFileText(const std::string& path, std::uintmax_t maxBytes, std::string& error);

}  // namespace kq::lib
