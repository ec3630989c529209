#pragma once
// Loads funnel files by id and picks the standard funnel at start-up: store builds keep the funnel of
// FunnelsConfiguration.standardId; other builds prefer FunnelConfiguration's Standard funnel when it
// loads. Only funnels that loaded are cached; a failed id is tried again on the next request.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "board/config/IConfigurationSource.hpp"
#include "foundation/environment/BuildEnums.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "level/assets/ITextAssetSource.hpp"
#include "level/config/FunnelConfiguration.hpp"
#include "level/funnels/FunnelModel.hpp"

namespace kq::qb::level {

class FunnelService final : public lib::startup::IOrderedInitItem {
public:
    using EnvironmentSource = std::function<lib::BuildEnvironment()>;

    // environment defaults to the build's own environment.
    FunnelService(const lib::configs::IConfigurationSource& configsProvider, const ITextAssetSource& assets,
                  const lib::registry::ClassRegistry& classes, EnvironmentSource environment = {});

    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return "Loading levels..."; }
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;

    // The funnel of the main level sequence; null before a successful start-up.
    std::shared_ptr<const FunnelModel> StandardFunnel() const { return standardFunnel_; }
    // The funnel of that id, from the cache or its file; null for an empty id or a failed load.
    std::shared_ptr<const FunnelModel> GetFunnel(const std::string& funnelId);

private:
    const lib::configs::IConfigurationSource& configsProvider_;
    const ITextAssetSource& assets_;
    const lib::registry::ClassRegistry& classes_;
    EnvironmentSource environment_;
    std::optional<FunnelsConfiguration> funnelsConfiguration_;
    std::shared_ptr<const FunnelModel> standardFunnel_;
    std::unordered_map<std::string, std::shared_ptr<const FunnelModel>> funnels_;
};

}  // namespace kq::qb::level
