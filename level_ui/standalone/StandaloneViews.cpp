/*
 * Feeds the labels and the filler of the runner's two views, each of which does without widgets
 * its template did not link. The progress view is passive and shows what its setters are given.
 * The debug panel works from the level-loaded signal: the handler composes debugInfo_ from the
 * injected services, and Show copies it to the label and the log.
 */
#include "level_ui/standalone/StandaloneViews.hpp"

#include "board/signals/LevelLoadedSignal.hpp"
#include "level_ui/standalone/StandaloneLevelTexts.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level_ui {

void StandaloneAutoplayProgressView::SetActive(bool active) { GetGameObject().SetActive(active); }

void StandaloneAutoplayProgressView::SetReportPath(const std::string& path) {
    if (reportsPathText != nullptr) reportsPathText->SetText(path);
}

void StandaloneAutoplayProgressView::SetProgress(float progress) {
    // The fill and the text are both derived from the raw progress, so 0.256 reads "25.6%" and
    // values outside 0..1 are clamped.
    if (filler != nullptr) filler->fillAmount = StandaloneLevelTexts::ClampedProgress(progress);
    if (percentText != nullptr) percentText->SetText(StandaloneLevelTexts::Progress(progress));
}

void DebugPanelView::Construct(level::SeedProviderService* seedProviderService, level::IFunnelProgressProvider* funnelProgressProvider,
                               di::SignalBus& signalBus, level::PlayerSkillService* playerSkillService) {
    seedProviderService_ = seedProviderService;
    funnelProgressProvider_ = funnelProgressProvider;
    playerSkillService_ = playerSkillService;
    // A second Construct replaces the services but keeps the first bus, so the handler is never
    // subscribed twice.
    if (signalBus_ == nullptr) {
        signalBus_ = &signalBus;
        signalBus_->Subscribe<lib::rack::signals::LevelLoadedSignal>(this, &DebugPanelView::OnLevelLoaded);
    }
}

void DebugPanelView::Awake() {
    if (debugText != nullptr) debugText->SetText("");
}

void DebugPanelView::Start() {
    // Until a level loads (it never does while the level file is no level) the panel says so.
    Show();
}

void DebugPanelView::OnDestroy() {
    // The bus is null when Construct never ran, and an ended bus is left alone.
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) {
        signalBus_->TryUnsubscribe<lib::rack::signals::LevelLoadedSignal>(this, &DebugPanelView::OnLevelLoaded);
    }
}

void DebugPanelView::OnLevelLoaded() {
    const auto level = funnelProgressProvider_ != nullptr ? funnelProgressProvider_->CurrentLevelModel() : nullptr;
    if (level == nullptr) {
        debugInfo_ = LevelNotLoaded;
    } else {
        const level::LevelDifficulty difficulty =
            playerSkillService_ != nullptr ? playerSkillService_->GetLevelDifficulty() : level::LevelDifficulty::Medium;
        debugInfo_ = StandaloneLevelTexts::DebugPanel(level->Name, level->Id,
                                                      seedProviderService_ != nullptr ? seedProviderService_->CurrentSeed() : -1,
                                                      std::string(engine::EnumNames<level::LevelDifficulty>::Name(difficulty)));
    }
    Show();
}

void DebugPanelView::Show() {
    // The label is written on every call, the log only when the text differs from the last logged
    // one. As logged_ starts empty, the first call always logs.
    if (debugText != nullptr) debugText->SetText(debugInfo_);
    // Once per change: the log says what the panel shows.
    if (debugInfo_ == logged_) return;
    logged_ = debugInfo_;
    engine::Log::Info("Debug panel: " + debugInfo_);
}

}  // namespace kq::qb::level_ui
