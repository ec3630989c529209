#pragma once
// Describes the device once, when the project context starts.
#include <optional>
#include <string>

#include "foundation/environment/RuntimeEnvironmentModel.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/Device.hpp"

namespace kq::lib {

class RuntimeEnvironmentService final : public di::IInitializable {
public:
    // Reads the engine's device facts; in a debug build logs the description once.
    void Initialize() override;
    // The model built at initialisation (none before).
    const std::optional<RuntimeEnvironmentModel>& RuntimeEnvironment() const { return runtimeEnvironment_; }
    // "OperatingSystem: Linux | OsVersion: 12 | PlayerKind: Other | Gpu: Headless | Resolution: 1080x1920".
    static std::string Describe(const RuntimeEnvironmentModel& model);

    static kq::lib::PlayerKind PlayerKindOf(engine::RuntimePlatform platform);
    static kq::lib::OperatingSystem OperatingSystemOf(engine::RuntimePlatform platform);

private:
    std::optional<RuntimeEnvironmentModel> runtimeEnvironment_;
};

}  // namespace kq::lib
