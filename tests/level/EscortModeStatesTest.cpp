#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/config/BoardConfigurationRegistration.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/camera/CameraRigView.hpp"
#include "level/escort/EscortModeInitializationState.hpp"
#include "level/escort/EscortModeIntroState.hpp"
#include "level/escort/EscortModeLoseSequenceState.hpp"
#include "level/escort/EscortModeWinSequenceState.hpp"
#include "level/headless/EscortCharacterView.hpp"
#include "level/headless/EscortModeRowsDestroyVfxManager.hpp"
#include "level/headless/EscortObjectView.hpp"
#include "level/headless/ParticleSystem.hpp"
#include "level/headless/SpriteRenderer.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
namespace bs = kq::qb::bubbleshooter;
using engine::Vector3;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

// Board animations that the test starts and finishes, keeping the effect managers in order.
class Animations final : public bs::IRackAnimationsManager, public bs::IRackVfxRegistry {
public:
    ::input::Event<>& RackAnimationStarted() override { return started; }
    ::input::Event<>& RackAnimationFinished() override { return finished; }
    void RegisterRackVfxManager(bs::IRackVfxManager& manager) override { registered.push_back(&manager); }
    ::input::Event<> started;
    ::input::Event<> finished;
    std::vector<bs::IRackVfxManager*> registered;
};

class NoViews final : public bs::IEntityViewManager {
public:
    engine::Transform& CreateView(const kq::lib::rack::HexCellEntityPtr&) override {
        return engine::SceneManager::Current()->CreateObject("view").GetTransform();
    }
    engine::Transform* GetView(const kq::lib::rack::HexCellEntityPtr&) const override { return nullptr; }
    void RemoveView(const kq::lib::rack::HexCellEntityPtr&) override {}
};

// Templates of the escort objects: each records its creation; the character has a high-five anchor,
// the barrier a sprite and a particle emitter on a child.
class EscortTemplates final : public bs::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion,
                                    engine::Transform* parent) override {
        created.push_back(name + (parent == nullptr ? " at root" : " under " + parent->GetGameObject().Name()));
        auto& object = engine::SceneManager::Current()->CreateObject(name);
        if (parent != nullptr) object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetPosition(position);
        if (name == "RackGfx") return &object;
        if (name == "Escort") object.AddComponent<bs::EscortObjectView>();
        if (name == "Moon") {
            object.AddComponent<bs::EscortCharacterView>();
            auto& anchor = engine::SceneManager::Current()->CreateObject(bs::EscortCharacterView::HighFiveAnchorName);
            anchor.GetTransform().SetParent(&object.GetTransform(), false);
            anchor.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
        }
        if (name == "Barrier") {
            auto& glow = engine::SceneManager::Current()->CreateObject("Glow");
            glow.GetTransform().SetParent(&object.GetTransform(), false);
            glow.AddComponent<bs::SpriteRenderer>();
            glow.AddComponent<bs::ParticleSystem>();
        }
        return &object;
    }
    std::vector<std::string> created;
};

class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

class EscortStates : public ::testing::Test {
protected:
    static bs::BubbleShooterConfiguration Templates() {
        auto c = leveltest::Configuration();
        c.escortObjectPrefab = "Escort";
        c.rackendCharacterPrefab = "Moon";
        c.escortBarrierPrefab = "Barrier";
        return c;
    }
    EscortStates() {
        if (!level.bus.IsDeclared<s::EscortModeInitializedSignal>()) level.bus.DeclareSignal<s::EscortModeInitializedSignal>();
        if (!level.bus.IsDeclared<s::EscortObjectMovementSignal>()) level.bus.DeclareSignal<s::EscortObjectMovementSignal>();
        if (!level.bus.IsDeclared<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>())
            level.bus.DeclareSignal<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>();
        if (!level.bus.IsDeclared<kq::qb::level::EscortModeCharacterPositionChangedSignal>())
            level.bus.DeclareSignal<kq::qb::level::EscortModeCharacterPositionChangedSignal>();
        level.project.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& p) {
            sounds.push_back(p.AudioEventId() + "@" + std::to_string(level.loop.FramesRun()));
            EXPECT_EQ(p.Volume(), 1.0f);
            EXPECT_FALSE(p.UseMusicSuffix());
        });
        level.bus.Subscribe<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>(
            this, [this](const kq::lib::rack::signals::MaxRowsLimitUpdatedSignal& m) { rowLimits.push_back(m.MaxRows); });
        level.bus.Subscribe<s::EscortModeInitializedSignal>(this, [this](const s::EscortModeInitializedSignal& i) {
            initialized = i;
            created = templates.created.size();
        });
        auto& rig = level.scenes.CreateObject("Rig");
        rigView = &rig.AddComponent<bs::CameraRigView>();
        rigView->Construct(configuration, 0.5f, nullptr);
        camera.SetCameraRigView(*rigView);
        rackViews.CreateRackViews();
        rackViews.CreateRackEndGfx("RackGfx");
    }

    static bool Declare(di::SignalBus& project) {
        project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        return true;
    }
    headlesstest::HeadlessLevel level;
    bool declared = Declare(level.project);
    bs::BubbleShooterConfiguration configuration = Templates();
    leveltest::Board board{8, configuration};
    NoViews views;
    EscortTemplates templates;
    NoAssets assets;
    kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::bubbleshooter::RegisterBoardConfigurations(r);
        return r;
    }();
    kq::lib::configuration::ConfigsProvider configs{assets, level.project, classes};
    bs::RackViewManager rackViews{configuration, board.grid, level.scenes, views, &templates};
    bs::CameraRigManager camera{configuration, board.grid};
    bs::CameraRigView* rigView = nullptr;
    Animations animations;
    bs::EscortModeRowsDestroyVfxManager rowsVfx;
    bs::EscortModeCharacterVfxManager characterVfx{level.bus, board.grid, animations, camera};
    std::vector<std::string> sounds;
    std::vector<int> rowLimits;
    s::EscortModeInitializedSignal initialized;
    std::size_t created = 0;
};

TEST_F(EscortStates, SetUpPlacesTheObjectsInOrderThenRegistersTheEffectsAndKeepsTheRowLimit) {
    board.Put({0, 5});
    bs::EscortModeInitializationState init{configuration, templates, rackViews, level.bus, camera, configs, board.grid,
                                           animations, animations, rowsVfx, characterVfx};
    init.Enter();
    EXPECT_EQ(templates.created, (std::vector<std::string>{"RackGfx under Rack", "Escort under Rack",
                                                           "Moon under RackGfx", "Barrier under Rig"}));
    ASSERT_NE(initialized.EscortObject, nullptr);
    EXPECT_EQ(created, 4u);  // the objects exist when the signal goes out
    EXPECT_FALSE(initialized.EscortObject->ActiveSelf());
    EXPECT_FALSE(initialized.RackBarrier->ActiveSelf());
    EXPECT_TRUE(initialized.RackEndCharacter->ActiveSelf());
    EXPECT_EQ(initialized.RackEndCharacter->GetTransform().LocalPosition(),
              (Vector3{rackViews.RackWidth() * 0.3f, 4.0f, 0.0f}));
    ASSERT_EQ(animations.registered.size(), 2u);
    EXPECT_EQ(animations.registered[0], &rowsVfx);
    EXPECT_EQ(animations.registered[1], &characterVfx);
    EXPECT_TRUE(characterVfx.Started());
    // No rows are kept on screen by configuration here: the limit is the lowest row + 1, again
    // after every finished board animation.
    EXPECT_EQ(rowLimits, (std::vector<int>{6}));
    board.Put({0, 7});
    animations.finished.Invoke();
    EXPECT_EQ(rowLimits, (std::vector<int>{6, 8}));
    init.Dispose();
    animations.finished.Invoke();
    EXPECT_EQ(rowLimits.size(), 2u);
}

}  // namespace
