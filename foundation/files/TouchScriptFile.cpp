/*
 * Reads the script's text under the 1 MiB cap and passes it to the parser, whose result is
 * returned unchanged; only a failed read is logged here.
 */
#include "foundation/files/TouchScriptFile.hpp"

#include "foundation/files/FileRead.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib {

std::optional<::input::ScriptedTouchSource> LoadTouchScriptFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = ReadFileText(path, FileReadLimits::kSmallJson, error);
    if (!text) {
        engine::Log::Error("Touch script: " + error + ".");
        return std::nullopt;
    }
    return ::input::ScriptedTouchSource::Parse(*text);
}

}  // namespace kq::lib
