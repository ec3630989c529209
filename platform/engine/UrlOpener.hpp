#pragma once
// The game's one way to open an address in the system browser. Address texts reach the game in
// downloaded bundles, so only two kinds are opened: the build's own store address exactly, and
// https addresses without user info whose host is one of the build's allowed hosts. In a window
// an accepted address goes to xdg-open as one argument (never through a shell); without a window
// it is only recorded and logged. A refused address logs its scheme and host and opens nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // Starts a program with the argument vector (argv[0] is the program, looked up in PATH);
    // returns 0 on success or an error number.
    using Spawn = std::function<int(const std::vector<std::string>& argv)>;

    // The store address matched exactly, and the hosts matched ignoring case.
    static void Configure(std::string storeUrl, std::vector<std::string> allowedHosts);
    // A comma-separated host list (blanks around names ignored, empty names dropped).
    static std::vector<std::string> ParseHostList(std::string_view hosts);
    static bool IsAllowed(std::string_view url);

    // Opens an accepted address; false for a refused one or when the browser could not start.
    static bool Open(std::string_view url);

    // With a window accepted addresses are handed to the browser; without one they are recorded.
    static void SetWindowed(bool windowed);
    // Replaces the program start (tests); an empty function restores posix_spawnp.
    static void SetSpawn(Spawn spawn);
    // Every accepted address of this run, in order (windowed or not).
    static std::vector<std::string> Opened();
    static void ClearOpened();
};

}  // namespace engine
