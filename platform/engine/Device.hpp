#pragma once
// Facts about the device the game runs on. Detected once from the machine (a headless
// player has a 1080x1920 screen); tests and tools inject their own.
#include <optional>
#include <string>

#include "platform/engine/Rect.hpp"

namespace engine {

// Where the player runs, as the engine names it.
enum class RuntimePlatform {
    LinuxPlayer = 0,
    LinuxEditor = 1,
    OSXPlayer = 2,
    OSXEditor = 3,
    WindowsPlayer = 4,
    WindowsEditor = 5,
    IPhonePlayer = 6,
    Android = 7,
    WebGLPlayer = 8,
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

struct DeviceFacts {
    int SystemMemorySize = 0;  // megabytes
    int ScreenWidth = 1080;    // pixels
    int ScreenHeight = 1920;
    float Dpi = 480.0f;
    std::string GraphicsDeviceName = "Headless";
    RuntimePlatform Platform = RuntimePlatform::LinuxPlayer;
    std::string OperatingSystemVersion;
    bool IsDebugBuild = false;
    // Unsafe borders of the screen in pixels (notches, rounded corners); none on a desktop.
    int SafeInsetLeft = 0;
    int SafeInsetBottom = 0;
    int SafeInsetRight = 0;
    int SafeInsetTop = 0;
};

class Device {
public:
    // The facts of this run: injected ones, else those detected on first use.
    static const DeviceFacts& Facts();
    static void SetFacts(const DeviceFacts& facts);
    // Forgets injected facts; the next ask detects again.
    static void ResetFacts();
    // The safe area of the screen in pixels from its lower left corner: the screen less the insets.
    static engine::Rect SafeArea();
    // Reads the machine: memory, OS version (/etc/os-release, else the kernel release), build kind.
    static DeviceFacts Detect();

    // Injected reachability, else live: reachable by local network while a non-loopback
    // interface with an address is up.
    static NetworkReachability InternetReachability();
    static void SetReachability(std::optional<NetworkReachability> reachability);
};

}  // namespace engine
