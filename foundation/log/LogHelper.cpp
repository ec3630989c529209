/*
 * Builds a rich-text message from header, body and colour and passes it to the engine logger at a
 * level chosen by log type.
 */
#include "foundation/log/LogHelper.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib {

std::string LogHelper::Compose(std::string_view header, std::string_view body, std::string_view color) {
    return Format(MESSAGE_TEMPLATE_SHORT, color, header, body);
}

void LogHelper::Log(std::string_view header, std::string_view body, std::string_view color, engine::LogType logtype) {
    // Composing happens inside each case, so an Assert costs no formatting.
    switch (logtype) {
        case engine::LogType::Assert:
            return;
        case engine::LogType::Error:
            engine::Log::Error(Compose(header, body, color));
            return;
        case engine::LogType::Warning:
            engine::Log::Warning(Compose(header, body, color));
            return;
        case engine::LogType::Log:
        case engine::LogType::Exception:
            engine::Log::Info(Compose(header, body, color));
            return;
    }
}

void LogHelper::LogMessage(std::string_view message, std::string_view color, engine::LogType logtype) {
    // The empty body still leaves the template's line break after the header.
    Log(message, {}, color, logtype);
}

}  // namespace kq::lib
