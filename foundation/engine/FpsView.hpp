#pragma once
// A debug overlay of the frame rate: once a second it shows that second's frame count ("{0} fps",
// yellow below 29, green otherwise) and, every FPSHistoryIntervalInSeconds, adds the integer mean
// of the seconds in between to a history of at most 15 entries, newest first. In a debug build
// its object survives scene loads and stays inactive until something activates it; in any other
// build it switches itself off for good.
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/ILabel.hpp"

namespace kq::lib::utils {

class FpsView : public engine::Component {
public:
    static constexpr int MAX_FPS_HISTORY_SIZE = 15;
    static constexpr float FPS_UPDATE_INTERVAL_SEC = 1.0f;
    static constexpr int SLOW_FPS_BELOW = 29;

    // The labels (not owned; set before the object becomes active).
    ui::ILabel* FPSText = nullptr;
    ui::ILabel* FPSHistoryText = nullptr;
    bool ShowFPSHistory = true;
    int FPSHistoryIntervalInSeconds = 10;

    // The object of the view made last, or null once it is gone.
    static engine::GameObject* Instance();

    bool IsFpsViewActive() const { return isFpsViewActive_; }
    const std::deque<float>& FpsHistory() const { return fpsHistoryList_; }

    // One frame of the given duration in seconds (Update passes the frame's delta time).
    void CountFrame(float frameDuration);

protected:
    void Awake() override;
    void Update() override;

private:
    void CompleteSecond();
    void ShowHistory();

    bool isFpsViewActive_ = true;
    int frames_ = 0;
    float timeRemainingInCurrentSecond_ = FPS_UPDATE_INTERVAL_SEC;
    int timeRemainingForHistoryEntry_ = 0;
    std::deque<float> fpsHistoryList_;
    std::vector<int> fpsHistoryIntervalList_;
    std::string textBuilder_;
    static inline engine::ObjectRef<FpsView> instance_;
};

}  // namespace kq::lib::utils
