#pragma once
// A launcher on a tiny scene: a scripted colour provider, a fixed seed, bare entity views, and a
// launcher view that records what it is told and lays out its slots like the real one.
#include <functional>
#include <string>
#include <vector>

#include "board/components/BubbleColorComponent.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/hopper/HopperBubbleProvider.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "tests/level/InMemoryPowerUpsService.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "level/signals/LevelSignals.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/board/LevelBoardFixture.hpp"

namespace hoppertest {

namespace s = kq::lib::bubbleshooter::signals;
using engine::Vector3;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::PowerUpType;

class FakeColors final : public kq::lib::rack::IColorProvider {
public:
    const std::vector<BubbleColor>& AvailableColors() const override { return colors; }
    BubbleColor GetRandomAvailableColor() override { return colors.empty() ? BubbleColor::None : colors.front(); }
    std::vector<BubbleColor> colors{BubbleColor::Color1, BubbleColor::Color2, BubbleColor::Color3};
};

class RecordingHopperView final : public kq::qb::bubbleshooter::IHopperView {
public:
    explicit RecordingHopperView(engine::GameObject& object) : object_(object) {}
    engine::Transform& GetTransform() override { return object_.GetTransform(); }
    void SetActiveSlots(int count) override {
        slotCalls.push_back(count);
        positions_.clear();
        scales_.clear();
        const std::vector<Vector3> layout = {{0.0f, 1.5f, 0.0f}, {0.875f, -1.06f, 0.0f}};
        for (int i = 0; i < count && i < 2; ++i) {
            positions_.push_back(layout[static_cast<std::size_t>(i)]);
            scales_.push_back(Vector3::One() * (i == 0 ? 1.0f : 0.6f));
        }
    }
    const std::vector<Vector3>& ActiveSlotsPosition() const override { return positions_; }
    const std::vector<Vector3>& ActiveSlotsScale() const override { return scales_; }
    Vector3 LauncherSlotWorldPosition() const override { return object_.GetTransform().TransformPoint({0, 1.5f, 0}); }
    void SetBubbleRemainingCount(int count) override { shownCount = count; }
    void SetLowBubblesWarning(bool enabled) override { warnings.push_back(enabled); }
    void SetVisibility(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    void AnimSlotsScaling() override { ++slotScalings; }
    void AnimTwoBubblesRotation(std::vector<engine::Transform*> views, std::function<void()> onComplete) override {
        swappedViews = std::move(views);
        swapDone = std::move(onComplete);
    }

    std::vector<int> slotCalls;
    std::vector<bool> warnings;
    int shownCount = -100;
    int slotScalings = 0;
    std::vector<engine::Transform*> swappedViews;
    std::function<void()> swapDone;

private:
    engine::GameObject& object_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> scales_;
    bool visible_ = true;
};

// Loads an empty level scene so objects can be made.
inline engine::SceneManager& OpenScene(engine::FrameLoop& loop, engine::SceneManager& scenes) {
    scenes.RegisterScene("level", 0, {});
    scenes.LoadScene("level", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    return scenes;
}

class Rig final : public kq::qb::bubbleshooter::IHopperViewFactory, public kq::qb::bubbleshooter::ICameraRigTransform {
public:
    Rig(engine::FrameLoop& loop, engine::SceneManager& scenes)
        : scenes_(scenes), rig_(OpenScene(loop, scenes).CreateObject("CameraRig")) {
        rig_.GetTransform().SetPosition({0.0f, 4.0f, -10.0f});
    }
    engine::Transform& RigTransform() override { return rig_.GetTransform(); }
    kq::qb::bubbleshooter::IHopperView& CreateHopperView(engine::Transform& parent) override {
        auto& object = scenes_.CreateObject("HopperView", parent);
        view = std::make_unique<RecordingHopperView>(object);
        return *view;
    }
    std::unique_ptr<RecordingHopperView> view;

private:
    engine::SceneManager& scenes_;
    engine::GameObject& rig_;
};

inline BubbleColor ColorOf(const HexCellEntityPtr& entity) {
    const auto color = entity ? entity->GetComponent<kq::lib::rack::components::BubbleColorComponent>() : nullptr;
    return color ? color->Color : BubbleColor::None;
}

inline kq::qb::level::RackEntityModel Scripted(BubbleColor color) {
    kq::qb::level::RackEntityModel model;
    model.ComponentModels.push_back({"KQ.Lib.Rack.Components.BubbleColorComponent",
                                     "{\"color\":" + std::to_string(static_cast<int>(color)) + "}"});
    model.ComponentModels.push_back({"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "{}"});
    return model;
}

inline kq::qb::bubbleshooter::BubbleShooterConfiguration LauncherConfiguration() {
    kq::qb::bubbleshooter::BubbleShooterConfiguration c;
    c.lowBubblesWarningThreshold = 2;
    c.hopperTouchZoneRadius = 1.0f;
    c.hopperVerticalPosition = 3.0f;
    return c;
}

// Declares the launcher's signals; called before anything subscribes.
inline di::SignalBus& DeclareLauncherSignals(di::SignalBus& bus) {
    s::DeclareLevelPlaySignals(bus);
    s::DeclareProjectLevelPlaySignals(bus);
    s::DeclareShotSignals(bus);
    bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
    return bus;
}

// Everything a launcher needs, and records of what it fires.
class Launcher {
public:
    Launcher() {
        bus.Subscribe<s::RemainingBubblesChangedSignal>(
            this, [this](const s::RemainingBubblesChangedSignal& e) { remainingSignals.push_back(e.Bubbles); });
        bus.Subscribe<s::LowBubblesWarningChangedSignal>(
            this, [this](const s::LowBubblesWarningChangedSignal& e) { warningSignals.push_back(e.Enabled); });
        bus.Subscribe<s::PowerUpInsertedIntoHopperSignal>(
            this, [this](const s::PowerUpInsertedIntoHopperSignal& e) { insertions.push_back(e); });
        bus.Subscribe<s::EntityViewColorChangedSignal>(
            this, [this](const s::EntityViewColorChangedSignal& e) { recoloured.push_back(e.Entity); });
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            this, [this](const kq::lib::audio::PlayAudioEventSignal& e) { sounds.push_back(e.AudioEventId()); });
    }

    void Start(int total, std::vector<BubbleColor> scripted = {}) {
        level.HopperModel.TotalEntityCount = total;
        for (auto color : scripted) level.HopperModel.EntityOrder.push_back(Scripted(color));
        manager.Initialize(level);
    }
    void Shoot() { bus.Fire(s::BubbleHitRackSignal{}); }
    std::vector<BubbleColor> Loaded() const {
        std::vector<BubbleColor> colors;
        for (const auto& entity : manager.EntitiesInHopper()) colors.push_back(ColorOf(entity));
        return colors;
    }
    RecordingHopperView& View() { return *rig.view; }

    engine::CaptureLogSink log;
    di::SignalBus bus;
    di::SignalBus& declared = DeclareLauncherSignals(bus);
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    boardtest::FakeConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory{configs, boardtest::BoardClasses()};
    FakeColors colors;
    boardtest::FixedSeedSource seeds{1234};
    kq::qb::bubbleshooter::HopperBubbleProvider provider{bus, factory, colors, seeds};
    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration = LauncherConfiguration();
    kq::qb::bubbleshooter::InMemoryPowerUpsService powerUps;
    kq::qb::bubbleshooter::BareEntityViewManager views{scenes};
    Rig rig{loop, scenes};
    kq::qb::bubbleshooter::VfxManagerConfiguration vfx;
    kq::qb::bubbleshooter::HopperManager manager{
        {bus, provider, colors, factory, configuration, powerUps, views, rig, rig, vfx}};
    kq::qb::level::LevelModel level;

    std::vector<int> remainingSignals;
    std::vector<bool> warningSignals;
    std::vector<s::PowerUpInsertedIntoHopperSignal> insertions;
    std::vector<HexCellEntityPtr> recoloured;
    std::vector<std::string> sounds;
};

}  // namespace hoppertest
