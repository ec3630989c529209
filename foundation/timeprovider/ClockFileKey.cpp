#include "foundation/timeprovider/ClockFileKey.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.hpp"

namespace kq::lib::timeprovider {

namespace {

// The settings file is small; anything larger is not this file.
constexpr std::streamsize kMaxSettingsBytes = 64 * 1024;

std::string FromSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(static_cast<std::size_t>(kMaxSettingsBytes) + 1, '\0');
    in.read(text.data(), kMaxSettingsBytes + 1);
    if (in.gcount() > kMaxSettingsBytes) return {};
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Parsed without exceptions: a parse error's message quotes the text, and the text is the key.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return {};
    const auto setting = json.find(ClockFileKey::SettingName);
    if (setting == json.end() || !setting->is_string()) return {};
    return setting->get<std::string>();
}

}  // namespace

std::string ClockFileKey::Read(const std::string& appFilesFolder) {
    if (const char* fromEnvironment = std::getenv(EnvironmentVariable); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    if (appFilesFolder.empty()) return {};
    return FromSettingsFile(std::filesystem::path(appFilesFolder) / SettingsFileName);
}

std::string ClockFileKey::ReadFromAppFiles() { return Read(engine::Application::AppFilesPath()); }

}  // namespace kq::lib::timeprovider
