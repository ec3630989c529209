#pragma once
// The backend gateway's configuration asset: retry delays and the errors worth retrying, the
// outage and overlay timeouts, the request timeout, the script revision, the backend title and
// catalogue per build environment, and what a login and a profile request ask for.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/environment/BuildEnums.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/backendclient/BackendError.hpp"

namespace kq::qb::playfab {

class PlayFabConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.PlayFabConfiguration";

    int networkErrorRetryDelay = 0;               // seconds, when the HTTP code is retry-safe
    int noInternetConnectionPopupTimeout = 0;     // seconds a queued action may fail before a popup
    int apiSafeRetryErrorDelay = 0;               // seconds, for a listed backend error
    std::vector<backendclient::BackendErrorCode> apiSafeRetryErrors;
    std::vector<std::int32_t> httpNoRetryCodes;   // HTTP codes not retried for their own sake
    int requestTimeout = 0;                       // seconds, handed to the client library
    int webRequestType = 0;                       // the client library's transport choice
    int connectingToServerOverlayShowTimeout = 0; // seconds of busy queue before the overlay
    int cloudscriptRevision = 0;                  // 0: no pinned revision
    std::string storeTitleId, stagingTitleId, developmentTitleId;
    std::string storeCatalogVersion, stagingCatalogVersion, developmentCatalogVersion;
    lib::backend::GetPlayerCombinedInfoRequestParams infoRequestParameters;
    lib::backend::PlayerProfileViewConstraints playerProfileRequestParameters;

    int NetworkErrorRetryDelay() const { return networkErrorRetryDelay; }
    int NoInternetConnectionPopupTimeout() const { return noInternetConnectionPopupTimeout; }
    int ApiSafeRetryErrorDelay() const { return apiSafeRetryErrorDelay; }
    int RequestTimeout() const { return requestTimeout; }
    int WebRequestType() const { return webRequestType; }
    int ConnectingToServerOverlayShowTimeout() const { return connectingToServerOverlayShowTimeout; }
    const lib::backend::GetPlayerCombinedInfoRequestParams& InfoRequestParameters() const {
        return infoRequestParameters;
    }
    const lib::backend::PlayerProfileViewConstraints& PlayerProfileRequestParameters() const {
        return playerProfileRequestParameters;
    }

    // The values for the given build environment (the build's own by default): no pinned revision
    // in a Store build; staging values for Staging, store values for Store, development values for
    // every other environment.
    int CloudscriptRevision() const;
    int CloudscriptRevision(lib::BuildEnvironment environment) const;
    std::string TitleId() const;
    std::string TitleId(lib::BuildEnvironment environment) const;
    std::string CatalogVersion() const;
    std::string CatalogVersion(lib::BuildEnvironment environment) const;

    // Whether the backend error is in apiSafeRetryErrors (through a set built on the first call).
    bool IsPlayFabErrorRetrySafe(backendclient::BackendErrorCode errorCode) const;
    // Whether the HTTP code is not in httpNoRetryCodes.
    bool IsHttpCodeRetrySafe(std::int32_t httpCode) const;

    // After the asset was read: a statistics request with an empty name list asks for every
    // statistic, not for none, so the empty list is dropped.
    void OnAfterDeserialize();

    static void Register(lib::registry::ClassRegistry& registry);

private:
    mutable bool retrySafeCached_ = false;
    mutable std::set<backendclient::BackendErrorCode> apiSafeRetryErrorsCached_;
};
QB_JSON_RECORD(PlayFabConfiguration, networkErrorRetryDelay, noInternetConnectionPopupTimeout, apiSafeRetryErrorDelay,
               apiSafeRetryErrors, httpNoRetryCodes, requestTimeout, webRequestType,
               connectingToServerOverlayShowTimeout, cloudscriptRevision, storeTitleId, stagingTitleId,
               developmentTitleId, storeCatalogVersion, stagingCatalogVersion, developmentCatalogVersion,
               infoRequestParameters, playerProfileRequestParameters)

}  // namespace kq::qb::playfab
