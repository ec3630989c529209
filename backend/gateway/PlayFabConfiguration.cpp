/*
 * Answers the gateway's questions about its settings: which title, catalogue and script revision
 * apply to a build environment, and which failures are worth a retry. The overloads without an
 * argument pass the running build's environment to those that take one. Register binds the class
 * to its asset and has OnAfterDeserialize adjust the values once they are read.
 */
#include "backend/gateway/PlayFabConfiguration.hpp"

#include <algorithm>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/environment/BuildInfo.hpp"

namespace kq::qb::playfab {

using lib::BuildEnvironment;

int PlayFabConfiguration::CloudscriptRevision() const { return CloudscriptRevision(lib::BuildInfo::Environment()); }

int PlayFabConfiguration::CloudscriptRevision(BuildEnvironment environment) const {
    // With a configured revision of 42, Staging gets 42 and Store gets 0.
    return environment == BuildEnvironment::Store ? 0 : cloudscriptRevision;
}

std::string PlayFabConfiguration::TitleId() const { return TitleId(lib::BuildInfo::Environment()); }

namespace {

// The staging value for Staging, the store value for Store, the development value otherwise.
const std::string& ForEnvironment(BuildEnvironment environment, const std::string& store, const std::string& staging,
                                  const std::string& development) {
    if (environment == BuildEnvironment::Staging) return staging;
    if (environment == BuildEnvironment::Store) return store;
    return development;
}

}  // namespace

std::string PlayFabConfiguration::TitleId(BuildEnvironment environment) const {
    return ForEnvironment(environment, storeTitleId, stagingTitleId, developmentTitleId);
}

std::string PlayFabConfiguration::CatalogVersion() const { return CatalogVersion(lib::BuildInfo::Environment()); }

std::string PlayFabConfiguration::CatalogVersion(BuildEnvironment environment) const {
    return ForEnvironment(environment, storeCatalogVersion, stagingCatalogVersion, developmentCatalogVersion);
}

bool PlayFabConfiguration::IsPlayFabErrorRetrySafe(backendclient::BackendErrorCode errorCode) const {
    // A separate flag marks the set as built, so an empty list is not copied again at each call.
    // Later changes to apiSafeRetryErrors are not seen.
    if (!retrySafeCached_) {
        apiSafeRetryErrorsCached_ = {apiSafeRetryErrors.begin(), apiSafeRetryErrors.end()};
        retrySafeCached_ = true;
    }
    return apiSafeRetryErrorsCached_.contains(errorCode);
}

bool PlayFabConfiguration::IsHttpCodeRetrySafe(std::int32_t httpCode) const {
    // The list names exceptions: if it holds only 404, then 404 gives false and 503 gives true,
    // and an empty list makes every code retry-safe.
    return std::find(httpNoRetryCodes.begin(), httpNoRetryCodes.end(), httpCode) == httpNoRetryCodes.end();
}

void PlayFabConfiguration::OnAfterDeserialize() {
    auto& info = infoRequestParameters;
    // A list with names in it, or one without the statistics request, is left as it is.
    if (info.GetPlayerStatistics && info.PlayerStatisticNames && info.PlayerStatisticNames->empty()) {
        info.PlayerStatisticNames.reset();
    }
}

void PlayFabConfiguration::Register(lib::registry::ClassRegistry& registry) {
    lib::configuration::RegisterConfiguration<PlayFabConfiguration>(
        registry, FullName,
        lib::configuration::RecordConfigurationBinding<PlayFabConfiguration>(
            [](PlayFabConfiguration& configuration, const lib::registry::ClassRegistry&) {
                configuration.OnAfterDeserialize();
            }));
}

}  // namespace kq::qb::playfab
