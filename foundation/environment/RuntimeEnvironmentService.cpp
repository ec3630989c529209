/*
 * Turns the engine's device facts into one RuntimeEnvironmentModel and keeps it for later readers.
 * Initialize fills a hardware record, derives both the operating system and the player kind from
 * the same platform value, and stores the result. Until it has run, the stored optional is empty.
 * The mapping and description functions are static and need no initialised service.
 */
#include "foundation/environment/RuntimeEnvironmentService.hpp"

#include "foundation/log/LogHelper.hpp"
#include "foundation/text/Format.hpp"

namespace kq::lib {

// The kind is chosen apart from the operating system: LinuxEditor gives Other here but Linux in
// OperatingSystemOf, so IsEditor() is false for it.
kq::lib::PlayerKind RuntimeEnvironmentService::PlayerKindOf(engine::RuntimePlatform platform) {
    using P = engine::RuntimePlatform;
    switch (platform) {
        case P::OSXEditor:
        case P::WindowsEditor: return kq::lib::PlayerKind::Editor;
        case P::OSXPlayer:
        case P::WindowsPlayer: return kq::lib::PlayerKind::Standalone;
        case P::IPhonePlayer:
        case P::Android: return kq::lib::PlayerKind::Mobile;
        default: return kq::lib::PlayerKind::Other;  // Linux, web and later players
    }
}

// Editor and player of one system fall together here; the difference between them survives only in
// the player kind.
kq::lib::OperatingSystem RuntimeEnvironmentService::OperatingSystemOf(engine::RuntimePlatform platform) {
    using P = engine::RuntimePlatform;
    switch (platform) {
        case P::Android: return kq::lib::OperatingSystem::Android;
        case P::IPhonePlayer: return kq::lib::OperatingSystem::iOS;
        case P::OSXEditor:
        case P::OSXPlayer: return kq::lib::OperatingSystem::OSX;
        case P::WindowsEditor:
        case P::WindowsPlayer: return kq::lib::OperatingSystem::Windows;
        case P::LinuxPlayer:
        case P::LinuxEditor: return kq::lib::OperatingSystem::Linux;
        default: return kq::lib::OperatingSystem::Other;
    }
}

void RuntimeEnvironmentService::Initialize() {
    const engine::DeviceFacts& facts = engine::Device::Facts();
    HardwareModel hardware;
    hardware.Memory = facts.SystemMemorySize;
    hardware.Resolution = {facts.ScreenWidth, facts.ScreenHeight};
    hardware.Dpi = facts.Dpi;
    // A height of 0 gives the ratio 0 instead of a division by zero. The casts keep the fraction:
    // 1080 by 1920 gives 0.5625, where integer division would give 0.
    hardware.AspectRatio = facts.ScreenHeight == 0 ? 0.0f
                                                   : static_cast<float>(facts.ScreenWidth) / static_cast<float>(facts.ScreenHeight);
    hardware.Gpu = facts.GraphicsDeviceName;
    // A repeated call replaces the earlier model. The local hardware record is moved away here, so
    // later code must read the stored model.
    runtimeEnvironment_.emplace(OperatingSystemOf(facts.Platform), facts.OperatingSystemVersion, PlayerKindOf(facts.Platform),
                                std::move(hardware));
    if (facts.IsDebugBuild)
        LogHelper::Log("RuntimeEnvironmentService", Describe(*runtimeEnvironment_), LogHelper::COLOR_ORANGE);
}

std::string RuntimeEnvironmentService::Describe(const RuntimeEnvironmentModel& model) {
    return Format("OperatingSystem: {0} | OsVersion: {1} | PlayerKind: {2} | Gpu: {3} | Resolution: {4}",
                  engine::EnumNames<kq::lib::OperatingSystem>::Name(model.OperatingSystem), model.OsVersion,
                  engine::EnumNames<kq::lib::PlayerKind>::Name(model.PlayerKind), model.Hardware.Gpu,
                  model.Hardware.Resolution.ToString());
}

}  // namespace kq::lib
