/*
 * Drives a list of load items to one outcome: success once every item is complete, or failure once
 * one item uses up its attempts. StartMoreLoadings fills the free slots, and each finished attempt
 * comes back through OnItemFinished, which retries, registers the bundle or ends the load. The
 * registry is shared by all managers in the process and has no lock. loadAborted_ and finished_
 * are never cleared, so a manager serves a single load.
 */
#include "foundation/assets/AssetBundleLoadManager.hpp"

#include <algorithm>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {
namespace {

// Bundle name to loaded bundle, for the whole process, in the order bundles were registered.
std::vector<std::pair<std::string, std::shared_ptr<AssetBundle>>>& Registry() {
    static std::vector<std::pair<std::string, std::shared_ptr<AssetBundle>>> registry;
    return registry;
}

// Returns the registry's end iterator when the name is absent. Erasing or adding entries can
// invalidate the result, so use it at once.
auto FindRegistered(const std::string& name) {
    auto& registry = Registry();
    return std::find_if(registry.begin(), registry.end(), [&](const auto& entry) { return entry.first == name; });
}

void UnloadRegistered(const std::string& name) {
    auto& registry = Registry();
    const auto it = FindRegistered(name);
    if (it == registry.end()) return;
    it->second->Unload();
    registry.erase(it);
}

}  // namespace

// Both limits are raised to at least 1: with zero slots the loop in StartMoreLoadings would start
// nothing and neither callback would run.
AssetBundleLoadManager::AssetBundleLoadManager(const std::vector<AssetBundleInfo>& entries,
                                               const BundleSources& sources, std::int32_t consecutiveLoads,
                                               std::int32_t maxLoadAttempts, OnSuccess onSuccess, OnFailure onFailure)
    : consecutiveLoads_(std::max(consecutiveLoads, 1)),
      maxLoadAttempts_(std::max(maxLoadAttempts, 1)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)) {
    for (const auto& entry : entries) items_.push_back(std::make_unique<AssetBundleLoadItem>(entry, sources));
}

AssetBundleLoadManager::~AssetBundleLoadManager() {
    // Ended before the items are destroyed, so handlers that still hold a token return without
    // calling into this manager.
    lifetime_.End();
    loadAborted_ = true;
}

int AssetBundleLoadManager::BundlesLoaded() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->IsComplete(); }));
}

int AssetBundleLoadManager::BundlesLoading() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->IsLoading(); }));
}

std::int64_t AssetBundleLoadManager::SizeTotal() const {
    std::int64_t total = 0;
    for (const auto& item : items_) total += item->Size();
    return total;
}

std::int64_t AssetBundleLoadManager::LoadedKb() const {
    std::int64_t total = 0;
    for (const auto& item : items_) total += item->LoadedKb();
    return total;
}

void AssetBundleLoadManager::StartLoading() {
    // An empty list would never produce a finished item to trigger the callback, so success is
    // reported here with no bundles.
    if (items_.empty()) {
        finished_ = true;
        if (onSuccess_) onSuccess_({});
        return;
    }
    StartMoreLoadings();
}

void AssetBundleLoadManager::StartMoreLoadings() {
    // A load served from the cache ends inside StartLoading and asks for more; the outer call
    // picks that up instead of nesting.
    if (starting_) {
        startAgain_ = true;
        return;
    }
    starting_ = true;
    do {
        startAgain_ = false;
        // The second test checks that some item is still waiting. With 5 items, a limit of 2, 2
        // loading and 1 loaded, the slot test stops the loop; when one of the two completes, 1 + 2
        // is below 5 and the next item starts.
        while (!loadAborted_ && !finished_ && BundlesLoading() < consecutiveLoads_ &&
               BundlesLoading() + BundlesLoaded() < BundlesTotal()) {
            const auto next = std::find_if(items_.begin(), items_.end(),
                                           [](const auto& i) { return !i->IsLoading() && !i->IsComplete(); });
            if (next == items_.end()) break;
            // The earlier bundle of this name is unloaded before the new copy is opened, so the
            // name has no registered bundle while the load runs.
            UnloadRegistered((*next)->AssetBundleName());
            const engine::LifetimeToken alive = lifetime_.Token();
            (*next)->StartLoading([this, alive](AssetBundleLoadItem& item) {
                if (!alive.Expired()) OnItemFinished(item);
            });
        }
    } while (startAgain_ && !loadAborted_ && !finished_);
    starting_ = false;
}

void AssetBundleLoadManager::OnItemFinished(AssetBundleLoadItem& item) {
    // Aborted requests still report to their handlers as failures; this check keeps them from
    // being retried or reported.
    if (loadAborted_ || finished_) return;
    if (item.IsFailed()) {
        // StartLoading has already counted the attempt that failed. With a maximum of 3, failures
        // 1 and 2 restart the item here and failure 3 ends the whole load. The retry skips
        // StartMoreLoadings, as the item takes back the slot it just left.
        if (item.LoadAttempts() < maxLoadAttempts_) {
            const engine::LifetimeToken alive = lifetime_.Token();
            item.StartLoading([this, alive](AssetBundleLoadItem& again) {
                if (!alive.Expired()) OnItemFinished(again);
            });
            return;
        }
        StopAllLoadings();
        finished_ = true;
        if (onFailure_) {
            onFailure_(Format("Asset bundles load failed. {0} reached maximum ({1}) attempts number.",
                              item.AssetBundleName(), maxLoadAttempts_));
        }
        return;
    }
    // Needed again although the name was cleared before the load: another item or manager may have
    // registered the same name in the meantime, and the registry keeps one entry per name.
    UnloadRegistered(item.AssetBundleName());
    Registry().emplace_back(item.AssetBundleName(), item.Bundle());
    if (BundlesLoaded() == BundlesTotal()) {
        finished_ = true;
        std::vector<std::shared_ptr<AssetBundle>> bundles;
        // Walks items_ rather than the registry, so the bundles come in list order whatever order
        // they finished in.
        for (const auto& each : items_) bundles.push_back(each->Bundle());
        if (onSuccess_) onSuccess_(bundles);
        return;
    }
    StartMoreLoadings();
}

void AssetBundleLoadManager::StopAllLoadings() {
    // Set before the aborts, because a handler that runs during Abort must already see it and
    // return early.
    loadAborted_ = true;
    for (const auto& item : items_) {
        if (item->IsLoading()) item->Abort();
    }
}

void AssetBundleLoadManager::UnloadAllAssetBundles() {
    auto& registry = Registry();
    for (auto& [name, bundle] : registry) {
        engine::Log::Info("Unloading asset bundle " + name);
        // Unloads the shared object itself, so holders of a pointer obtained earlier are left with
        // an unloaded bundle.
        bundle->Unload();
    }
    registry.clear();
}

std::shared_ptr<AssetBundle> AssetBundleLoadManager::LoadedAssetBundle(const std::string& name) {
    const auto it = FindRegistered(name);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace kq::lib::assetbundles
