/*
 * Counts frames and turns them into label text. Update passes each frame's duration to CountFrame,
 * which hands over to CompleteSecond once the interval has run out. That method stores the count
 * or makes a history entry, refreshes the labels and resets the counters for the next interval.
 */
#include "foundation/engine/FpsView.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib::utils {
namespace {

// Shows or hides the object of a label that is a scene component.
void SetLabelVisible(ui::ILabel* label, bool visible) {
    // A null label gives null here too, so it is skipped like a label that is not a component.
    if (auto* component = dynamic_cast<engine::Component*>(label)) component->GetGameObject().SetActive(visible);
}

}  // namespace

engine::GameObject* FpsView::Instance() {
    FpsView* view = instance_.Get();
    return view != nullptr ? &view->GetGameObject() : nullptr;
}

void FpsView::Awake() {
    // Set before the build check, so Instance() finds the object even where the view turns itself
    // off.
    instance_ = engine::ObjectRef<FpsView>(this);
    if (!engine::Device::Facts().IsDebugBuild) {
        isFpsViewActive_ = false;
        GetGameObject().SetActive(false);
        return;
    }
    timeRemainingForHistoryEntry_ = FPSHistoryIntervalInSeconds;
    timeRemainingInCurrentSecond_ = FPS_UPDATE_INTERVAL_SEC;
    SetLabelVisible(FPSHistoryText, ShowFPSHistory);
    GetGameObject().Manager().DontDestroyOnLoad(GetGameObject());
    GetGameObject().SetActive(false);
}

void FpsView::Update() { CountFrame(engine::Time::DeltaTime()); }

void FpsView::CountFrame(float frameDuration) {
    if (!isFpsViewActive_) return;
    timeRemainingInCurrentSecond_ -= frameDuration;
    ++frames_;
    // Time past the interval is dropped: a 2.5 second frame at the start of an interval completes
    // it once and shows as 1 fps.
    if (timeRemainingInCurrentSecond_ <= 0.0f) CompleteSecond();
}

void FpsView::CompleteSecond() {
    --timeRemainingForHistoryEntry_;
    if (timeRemainingForHistoryEntry_ <= 0 && ShowFPSHistory) {
        // The second that completes an entry is counted in neither this entry nor the next.
        int sum = 0;
        for (const int count : fpsHistoryIntervalList_) sum += count;
        // With a history interval of 1 no counts are stored between entries, so the empty check
        // prevents a division by zero. The division truncates: 60, 60 and 59 give 179 / 3 = 59.
        const int mean = fpsHistoryIntervalList_.empty() ? 0 : sum / static_cast<int>(fpsHistoryIntervalList_.size());
        fpsHistoryList_.push_front(static_cast<float>(mean));
        if (fpsHistoryList_.size() > MAX_FPS_HISTORY_SIZE) fpsHistoryList_.pop_back();
        fpsHistoryIntervalList_.clear();
        timeRemainingForHistoryEntry_ = FPSHistoryIntervalInSeconds;
    } else {
        fpsHistoryIntervalList_.push_back(frames_);
    }

    if (FPSText != nullptr) {
        FPSText->SetText(Format("{0} fps", frames_));
        FPSText->SetColor(frames_ < SLOW_FPS_BELOW ? engine::Color::Yellow() : engine::Color::Green());
    }
    if (ShowFPSHistory && !fpsHistoryList_.empty()) ShowHistory();
    frames_ = 0;
    timeRemainingInCurrentSecond_ = FPS_UPDATE_INTERVAL_SEC;
}

void FpsView::ShowHistory() {
    if (FPSHistoryText == nullptr) return;
    textBuilder_ = "history : ";
    for (const float entry : fpsHistoryList_) textBuilder_ += Format(" {0} | ", entry);
    FPSHistoryText->SetText(textBuilder_);
}

}  // namespace kq::lib::utils
