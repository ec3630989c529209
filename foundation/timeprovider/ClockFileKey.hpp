#pragma once
// The key of the encrypted clock file "tpsvc.dat" is a setting, not a constant of the code:
// the environment variable QB_CLOCK_FILE_KEY when it is set and not empty, otherwise the
// "ClockFileKey" text of the settings file "clockfile.json" shipped in the app files folder.
// The value itself is never logged.
#include <string>

namespace kq::lib::timeprovider {

struct ClockFileKey {
    static constexpr const char* EnvironmentVariable = "QB_CLOCK_FILE_KEY";
    static constexpr const char* SettingsFileName = "clockfile.json";
    static constexpr const char* SettingName = "ClockFileKey";

    // The key from the environment or from `appFilesFolder`/clockfile.json; empty when neither holds
    // one (the file missing, not JSON, without the setting, or the setting empty).
    static std::string Read(const std::string& appFilesFolder);
    // The same from the application's app files folder.
    static std::string ReadFromAppFiles();
};

}  // namespace kq::lib::timeprovider
