#include "level/funnels/FunnelService.hpp"

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level {

FunnelService::FunnelService(const lib::configs::IConfigurationSource& configsProvider, const ITextAssetSource& assets,
                             const lib::registry::ClassRegistry& classes, EnvironmentSource environment)
    : configsProvider_(configsProvider),
      assets_(assets),
      classes_(classes),
      environment_(environment ? std::move(environment) : EnvironmentSource(&lib::BuildInfo::Environment)) {}

void FunnelService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    funnelsConfiguration_ = lib::configs::GetConfiguration<FunnelsConfiguration>(configsProvider_, classes_);
    std::shared_ptr<const FunnelModel> funnel = GetFunnel(funnelsConfiguration_ ? funnelsConfiguration_->StandardId() : "");
    if (environment_() != lib::BuildEnvironment::Store) {
        const auto choice = lib::configs::GetConfiguration<FunnelConfiguration>(configsProvider_, classes_);
        const std::optional<std::string> id = choice ? choice->GetFunnelId(FunnelType::Standard) : std::nullopt;
        if (auto preferred = GetFunnel(id.value_or(""))) funnel = std::move(preferred);
    }
    standardFunnel_ = funnel;
    if (funnel) {
        engine::Log::Info(lib::Format("Standard funnel: {0} ({1}) with {2} Levels.", funnel->Name, funnel->Id,
                                      funnel->Levels.size()));
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure("Failed loading the levels funnel.");
    }
}

std::shared_ptr<const FunnelModel> FunnelService::GetFunnel(const std::string& funnelId) {
    if (funnelId.empty()) return nullptr;
    if (const auto cached = funnels_.find(funnelId); cached != funnels_.end()) return cached->second;
    std::optional<FunnelModel> model;
    const std::optional<std::string> text = assets_.GetTextAsset(funnelId);
    if (!text) {
        engine::Log::Error("Error loading asset for funnelId " + funnelId + ": no text asset of that name");
    } else if (!(model = lib::serialization::JsonRecord::FromJson<FunnelModel>(*text))) {
        engine::Log::Error("Error loading asset for funnelId " + funnelId + ": the text is not a funnel");
    }
    if (!model) {
        engine::Log::Error("Failed loading funnel model for funnelId: " + funnelId);
        return nullptr;
    }
    auto funnel = std::make_shared<const FunnelModel>(std::move(*model));
    funnels_.emplace(funnelId, funnel);
    return funnel;
}

}  // namespace kq::qb::level
