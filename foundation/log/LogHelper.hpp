#pragma once
// The rich-text form of diagnostics of the file and record helpers: a coloured bold header over a
// body, written to the logger at the level of its log type.
#include <string>
#include <string_view>

#include "platform/engine/LogType.hpp"

namespace kq::lib {

class LogHelper {
public:
    static constexpr std::string_view COLOR_CYAN = "cyan";
    static constexpr std::string_view COLOR_FUCHSIA = "fuchsia";
    static constexpr std::string_view COLOR_GRAY = "gray";
    static constexpr std::string_view COLOR_GREEN = "green";
    static constexpr std::string_view COLOR_LIME = "lime";
    static constexpr std::string_view COLOR_LIGHT_BLUE = "lightblue";
    static constexpr std::string_view COLOR_ORANGE = "orange";
    static constexpr std::string_view COLOR_WHITE = "white";
    static constexpr std::string_view COLOR_YELLOW = "yellow";

    // {0} colour, {1} header, {2} body.
    static constexpr std::string_view MESSAGE_TEMPLATE_SHORT = "<b><color={0}>{1}</color>\n{2}</b>";
    static constexpr std::string_view MESSAGE_TEMPLATE_LONG = "<b><color={0}>{1}</color>\n<color=white>{2}</color></b>";

    // The text Log writes: MESSAGE_TEMPLATE_SHORT with the colour, header and body (empty when absent).
    static std::string Compose(std::string_view header, std::string_view body, std::string_view color);

    // Writes the composed text: Error as an error, Warning as a warning, Assert not at all,
    // every other type (Log, Exception) as information.
    static void Log(std::string_view header, std::string_view body, std::string_view color,
                    engine::LogType logtype = engine::LogType::Log);
    // Log with no body.
    static void LogMessage(std::string_view message, std::string_view color,
                           engine::LogType logtype = engine::LogType::Log);
};

}  // namespace kq::lib
