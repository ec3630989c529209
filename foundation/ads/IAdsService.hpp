#pragma once
// The game's ads port: rewarded videos by placement id, the notice that an ad became ready, and
// the notices around every rewarded video. The ads adapter implements it; a stand-in raises them
// on demand.
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/Event.hpp"

namespace kq::lib::ads {

// A video's outcome; the values equal the ad framework's own results.
enum class AdsResult { None = 0, Completed = 1, Skipped = 2, Failed = 3 };

class IAdsCallbackData {
public:
    virtual ~IAdsCallbackData() = default;
    virtual const std::string& PlacementId() const = 0;
    virtual const std::string& NetworkName() const = 0;
    virtual AdsResult Result() const = 0;
};

class AdsCallbackData final : public IAdsCallbackData {
public:
    AdsCallbackData(std::string placementId, std::string networkName, AdsResult result)
        : placementId_(std::move(placementId)), networkName_(std::move(networkName)), result_(result) {}
    const std::string& PlacementId() const override { return placementId_; }
    const std::string& NetworkName() const override { return networkName_; }
    AdsResult Result() const override { return result_; }

private:
    std::string placementId_;
    std::string networkName_;
    AdsResult result_;
};

class IAdsFetchCallbackData {
public:
    virtual ~IAdsFetchCallbackData() = default;
    virtual const std::string& PlacementId() const = 0;
};

class AdsFetchCallbackData final : public IAdsFetchCallbackData {
public:
    explicit AdsFetchCallbackData(std::string placementId) : placementId_(std::move(placementId)) {}
    const std::string& PlacementId() const override { return placementId_; }

private:
    std::string placementId_;
};

class IAdsService {
public:
    using ShowCallback = std::function<void(const IAdsCallbackData&)>;
    // The network named when no ad manager exists to show a video.
    static constexpr const char* kNoManagerNetwork = "VXF";

    virtual ~IAdsService() = default;
    // Raised when an ad of any placement became ready; screens ask IsRewardedVideoAvailable again.
    ui::Event<const IAdsFetchCallbackData&> OnAdsFetched;
    // Raised when a rewarded video starts showing.
    ui::Event<> OnRewardedVideoShown;
    // Raised when a rewarded video is closed, watched to the end or not.
    ui::Event<> OnRewardedVideoClosed;

    // Whether a rewarded video of the placement can be shown now. Without an ads manager: never.
    virtual bool IsRewardedVideoAvailable(const std::string& placementId) const {
        (void)placementId;
        return false;
    }
    // Shows a rewarded video: the shown notice, then exactly one callback, then the closed notice.
    // Without an ads manager the callback comes at once, Failed.
    virtual void ShowRewardedVideo(const std::string& placementId, ShowCallback callback) {
        OnRewardedVideoShown.Invoke();
        const AdsCallbackData failed(placementId, kNoManagerNetwork, AdsResult::Failed);
        if (callback) callback(failed);
        OnRewardedVideoClosed.Invoke();
    }
};

}  // namespace kq::lib::ads
