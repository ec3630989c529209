/*
 * Checks a path in steps, from cheap to costly: status, kind, size, open, read. The first step
 * that fails writes its reason to the caller's error and ends the call with none; a successful
 * read leaves error untouched.
 */
#include "foundation/files/FileRead.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace kq::lib {

std::optional<std::string> ReadFileText(const std::string& path, std::uintmax_t maxBytes, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code || !fs::exists(status)) {
        // A plainly missing file gets no suffix; another failure, such as a denied folder, adds
        // the system's message.
        error = path + " does not exist" + (code && code != std::errc::no_such_file_or_directory ? ": " + code.message() : "");
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = path + " is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, code);
    if (code) {
        error = "Could not read " + path + ": " + code.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " bytes allowed";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Could not open " + path;
        return std::nullopt;
    }
    // At most the size seen above is read, so a file that grows meanwhile cannot exceed the cap.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after the size check gives a shorter text: 100 bytes expected and 60 read
    // leaves 60. Such an early end doesn't set bad(), so it counts as success.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = "Could not read " + path;
        return std::nullopt;
    }
    return text;
}

}  // namespace kq::lib
