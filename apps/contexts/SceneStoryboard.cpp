/*
 * Turns the active scene's build index into an asset name, the asset's text into storyboard data,
 * and the data into a BaseStoryboard that shows its first screen. Initialize only schedules
 * Present, which does the work at most once. When a step fails, UiStoryboardLoadedSignal is fired
 * from here instead, so whatever waits for it can go on.
 */
#include "apps/contexts/SceneStoryboard.hpp"

#include "apps/installers/LevelSceneBindings.hpp"

#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::contexts {

SceneStoryboard::SceneStoryboard(di::SignalBus& signalBus, engine::SceneManager& scenes, storyboard::Navigator* navigator,
                                 qb::level::ITextAssetSource* texts)
    : signalBus_(signalBus), scenes_(scenes), navigator_(navigator), texts_(texts) {}

SceneStoryboard::~SceneStoryboard() = default;

const char* SceneStoryboard::AssetNameFor(int buildIndex) {
    using lib::scenes::SceneIndex;
    // A build index outside the listed scenes falls to default and gives an empty name, which
    // Present takes as "no storyboard".
    switch (static_cast<SceneIndex>(buildIndex)) {
        case SceneIndex::bootstrap: return "BootstrapStoryboard";
        // The runner's own screens when a person plays; the bot's plays keep the empty stand-in root.
        case SceneIndex::bubbleshooter_standalone:
            return installers::LevelSceneSettings::standaloneScreens ? "BubbleShooterStandaloneStoryboard"
                                                                     : "BubbleShooterStandaloneAutoplayStoryboard";
        case SceneIndex::bubbleshooter: return "BubbleShooterStoryboard";
        case SceneIndex::metagame: return "MetagameStoryboard";
        default: break;
    }
    return "";
}

void SceneStoryboard::Initialize() {
    // The link ties the call to lifetime_: if the context ends before the next tween step, the
    // lambda must not run on a destroyed object.
    tween::DelayedCall(0.0f, [this] { Present(); }).SetLink(lifetime_.Token());
}

void SceneStoryboard::Present() {
    if (presented_) return;
    // Set before the work, so a call made during presentation returns at once and a failed attempt
    // is not repeated.
    presented_ = true;
    const engine::Scene scene = scenes_.GetActiveScene();
    const std::string name = AssetNameFor(scene.BuildIndex());
    if (name.empty()) {
        engine::Log::Error("The scene '" + scene.Name() + "' has no storyboard; it starts without its screens.");
        signalBus_.Fire(lib::signals::UiStoryboardLoadedSignal{});
        return;
    }
    const std::optional<std::string> text = texts_ != nullptr ? texts_->GetTextAsset(name) : std::nullopt;
    std::optional<storyboard::StoryboardData> data;
    // Data is filled only when navigator_ is not null, which is what allows the dereference in
    // Setup below.
    if (text && navigator_ != nullptr) data = storyboard::ReadStoryboard(*text, navigator_->Checks());
    if (!data) {
        engine::Log::Error("The storyboard '" + name + "' cannot be read; the scene starts without its screens.");
        signalBus_.Fire(lib::signals::UiStoryboardLoadedSignal{});
        return;
    }
    auto& board = scenes_.CreateObject(name, scene).AddComponent<::qb::ui::framework::BaseStoryboard>();
    board.Construct(signalBus_);
    board.Setup(*navigator_, std::move(*data));
    // Kept before presenting, so code that runs while the first screen comes up already gets the
    // board from Storyboard().
    storyboard_ = engine::ObjectRef<::qb::ui::framework::BaseStoryboard>(&board);
    board.PresentInitial();
    if (board.InitialController() == nullptr) {
        // Logged by the navigator; the scene's work must not wait for a screen that never comes.
        signalBus_.Fire(lib::signals::UiStoryboardLoadedSignal{});
    }
}

}  // namespace kq::contexts
