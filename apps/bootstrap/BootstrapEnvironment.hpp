#pragma once
// The bootstrap manager's view of the rest of the game, over the services the project context
// binds. Services are looked up when used, so a service bound later in place of its stand-in is
// picked up without a change here; an operation a stand-in does not offer yet is skipped.
#include <string>

#include "apps/bootstrap/IBootstrapEnvironment.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bootstrap {

class BootstrapEnvironment final : public IBootstrapEnvironment {
public:
    // `container` is the bootstrap context (or any context below the project context).
    explicit BootstrapEnvironment(di::Container& container) : container_(container) {}

    void ApplyProcessSettings() override;
    void HideLoadingScreen() override;
    void ResetConfigs() override;
    std::string GetPhrase(const std::string& key) override;
    void SetupSwipeConfiguration() override;
    bool AppStartIsActive() override;
    void SetupEnvironment() override;
    void InitializeSchedulables() override;
    void InitializeNotifications() override;
    void ReportResetFailure(const std::string& message) override;

private:
    di::Container& container_;
};

}  // namespace kq::qb::bootstrap
