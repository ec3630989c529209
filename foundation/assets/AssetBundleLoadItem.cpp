/*
 * Runs single load attempts for one bundle. StartLoading tries the cache first and otherwise
 * issues a request whose answer arrives in OnResponse; both routes pass their bytes through
 * Accept, and an attempt that ends does so in Finish, which sets the state flags and calls the
 * handler. The item keeps no retry policy of its own: it counts attempts, and the handler decides
 * whether to start it again.
 */
#include "foundation/assets/AssetBundleLoadItem.hpp"

#include <filesystem>

#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"

namespace kq::lib::assetbundles {

AssetBundleLoadItem::AssetBundleLoadItem(AssetBundleInfo bundleInfo, BundleSources sources)
    : bundleInfo_(std::move(bundleInfo)), sources_(std::move(sources)) {}

// The lifetime ends before the abort, so a completion triggered by Abort finds its token expired
// and does not touch the item being destroyed.
AssetBundleLoadItem::~AssetBundleLoadItem() {
    lifetime_.End();
    if (request_) request_->Abort();
}

std::int64_t AssetBundleLoadItem::LoadedKb() const {
    if (isComplete_) return Size();
    if (!request_) return 0;
    // Whole kilobytes, rounded down: 2047 received bytes count as 1.
    return static_cast<std::int64_t>(request_->BytesDownloaded() / 1024);
}

// A bundle from the object store is keyed by its content hash, so a changed hash looks under a
// different key; an app-shipped one is keyed by the version number of its sources.
std::string AssetBundleLoadItem::CacheKey() const {
    return bundleInfo_.IsStoredInStreamingAssets ? AssetBundleCache::VersionKey(sources_.versionRawNumber)
                                                 : AssetBundleCache::HashKey(bundleInfo_.BundleHash);
}

void AssetBundleLoadItem::StartLoading(Handler handler) {
    handler_ = std::move(handler);
    isFailed_ = false;
    isLoading_ = true;
    ++loadAttempts_;
    // Set before the cache is tried, because Accept passes it on as the origin of the bytes and
    // Finish puts it in the log, even when nothing is fetched.
    url_ = bundleInfo_.IsStoredInStreamingAssets
               ? (std::filesystem::path(sources_.assetsRootLocation) / bundleInfo_.BundleName).string()
               : sources_.remoteDownloadPath + "/" + bundleInfo_.BundleName;

    if (sources_.cache) {
        if (auto cached = sources_.cache->Read(bundleInfo_.BundleName, CacheKey())) {
            const std::string problem = Accept(std::move(*cached));
            if (problem.empty()) {
                Finish(true, {}, 0);
                return;
            }
            engine::Log::Warning("Cached asset bundle '" + bundleInfo_.BundleName + "' is unusable (" + problem +
                                 "); loading it again");
            // Dropping the unusable copy keeps the next attempt from reading it again; this
            // attempt goes on to the normal fetch.
            sources_.cache->Remove(bundleInfo_.BundleName, CacheKey());
        }
    }
    if (sources_.client == nullptr) {
        Finish(false, "no web client", 0);
        return;
    }
    const engine::LifetimeToken alive = lifetime_.Token();
    request_ = sources_.client->Get(url_, {}, [this, alive](const net::Response& response) {
        if (alive.Expired()) return;
        OnResponse(response.status, response.error, response.Bytes());
    });
}

void AssetBundleLoadItem::Abort() {
    if (request_) request_->Abort();
}

std::string AssetBundleLoadItem::Accept(std::vector<std::uint8_t> bytes) {
    // The hash is taken before Open, which consumes the bytes. Opening comes second, so bytes that
    // differ from the listed content are never parsed.
    const std::string actual = ComputeBundleHash(bytes);
    if (actual != AssetBundleCache::HashKey(bundleInfo_.BundleHash)) {
        return "hash " + actual + " where the list says " + bundleInfo_.BundleHash;
    }
    auto file = AssetBundleFile::Open(std::move(bytes), url_);
    if (!file) return "not a readable bundle";
    if (file->Name() != bundleInfo_.BundleName) return "the file holds bundle '" + file->Name() + "'";
    bundle_ = std::make_shared<AssetBundle>(std::move(file));
    return {};
}

void AssetBundleLoadItem::OnResponse(int status, const std::string& error, std::vector<std::uint8_t> bytes) {
    const std::uint64_t transferred = bundleInfo_.IsStoredInStreamingAssets ? 0 : bytes.size();
    // A transport error takes precedence over the status text. Without an error, any status below
    // 400 goes on to Accept, which has the final say.
    if (!error.empty() || status >= 400) {
        Finish(false, error.empty() ? net::HttpErrorText(status) : error, 0);
        return;
    }
    std::vector<std::uint8_t> copy;
    // Accept takes the bytes by move, so the copy for the cache must be made first. It is stored
    // only after Accept succeeds, which keeps rejected content out of the cache.
    if (sources_.cache) copy = bytes;
    const std::string problem = Accept(std::move(bytes));
    if (!problem.empty()) {
        Finish(false, problem, 0);
        return;
    }
    if (sources_.cache) sources_.cache->Store(bundleInfo_.BundleName, CacheKey(), copy);
    Finish(true, {}, transferred);
}

void AssetBundleLoadItem::Finish(bool ok, const std::string& error, std::uint64_t transferred) {
    isLoading_ = false;
    // Released before the handler runs: a handler that starts the item again sets a new request_,
    // which a later reset would drop.
    request_.reset();
    if (!ok) {
        isComplete_ = false;
        isFailed_ = true;
        bundle_.reset();
        engine::Log::Error("Asset bundle from " + url_ + " load failed: " + error + ".");
    } else {
        isComplete_ = true;
        if (transferred > 0) {
            engine::Log::Info(Format("Asset Bundle loaded: {0} ({1}mb transferred) from {2}", bundleInfo_.BundleName,
                                     static_cast<float>(static_cast<double>(transferred) / 1048576.0), url_));
        }
    }
    if (handler_) {
        // A restart assigns handler_ while the old handler is still executing, so the call goes
        // through a local copy that stays alive until it returns.
        Handler handler = handler_;  // the handler may start this item again
        handler(*this);
    }
}

}  // namespace kq::lib::assetbundles
