// The view-state cache: per-class entries saved at destruction and restored at start, the
// signal for classes without an entry (the storage's own included), and the bootstrap's clear.
#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "ui/doobering/GameObjectDataStorage.hpp"
#include "ui/doobering/KeepInStorage.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"

namespace {

using qb::ui::doobering::GameObjectDataStorage;
using qb::ui::doobering::KeepInStorage;
using qb::ui::framework::NoGameObjectDataFoundSignal;

// Only level and progress are registered below. The notKept field is the control that shows
// unregistered fields are neither saved nor restored.
class KeptView final : public engine::Component {
public:
    int level = 0;
    float progress = 0.0f;
    int notKept = 0;
};
// The registration runs while the program's statics are initialised, before a test body starts.
// The && means the second name is registered only if the first call returned true, so one flag
// stands for both.
const bool keptViewRegistered =
    KeepInStorage::Register<KeptView>("lastLevelValue", [](const KeptView& v) { return v.level; },
                                      [](KeptView& v, const nlohmann::json& j) { v.level = j.get<int>(); }) &&
    KeepInStorage::Register<KeptView>("lastProgressValue", [](const KeptView& v) { return v.progress; },
                                      [](KeptView& v, const nlohmann::json& j) { v.progress = j.get<float>(); });

// This class has nothing registered, so it stays without an entry however often its object is
// saved.
class PlainView final : public engine::Component {};

class GameObjectDataStorageTest : public ::testing::Test {
protected:
    GameObjectDataStorageTest() {
        EXPECT_TRUE(keptViewRegistered);
        // The cache is static and outlives each fixture, so values saved by an earlier test would
        // otherwise be restored into this one's views.
        GameObjectDataStorage::ClearCache();
        bus.DeclareSignal<NoGameObjectDataFoundSignal>();
        // Types are appended in the order they are fired, so the tests can compare the order as
        // well as the set.
        bus.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& s) { missing.push_back(s.Type); });
        scenes.RegisterScene("meta", 0, {});
        scenes.LoadScene("meta", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    ~GameObjectDataStorageTest() override { GameObjectDataStorage::ClearCache(); }

    // An object with a kept view, a plain view and the storage, started.
    KeptView& MakeView(int level, float progress, bool autoSave = true) {
        auto& object = scenes.CreateObject("view");
        // The object stays inactive until the fields hold their values and the storage has its
        // bus; the start that restores or fires must find both in place.
        object.SetActive(false);
        auto& view = object.AddComponent<KeptView>();
        view.level = level;
        view.progress = progress;
        view.notKept = level;
        object.AddComponent<PlainView>();
        auto& storage = object.AddComponent<GameObjectDataStorage>();
        storage.autoSave = autoSave;
        storage.Construct(bus);
        object.SetActive(true);
        loop.RunFrame();
        return view;
    }
    void Destroy(KeptView& view) {
        // The entry is saved as part of the destruction, so the frame that follows has to run
        // before a test reads the cache. The view reference dangles afterwards.
        scenes.Destroy(view.GetGameObject());
        loop.RunFrame();
    }

    // The loop is declared before the scene manager, which holds it, so it is also destroyed after
    // it.
    engine::FrameLoop loop;
    di::SignalBus bus;
    engine::SceneManager scenes{loop};
    std::vector<std::type_index> missing;
};

TEST_F(GameObjectDataStorageTest, RestoreWithoutEntryFiresForEachClassAndForTheStorage) {
    auto& view = MakeView(4, 0.5f);
    EXPECT_EQ(missing, (std::vector<std::type_index>{typeid(KeptView), typeid(PlainView), typeid(GameObjectDataStorage)}));
    EXPECT_EQ(view.level, 4);  // nothing cached: the live value stays
    EXPECT_FALSE(view.GetGameObject().GetComponent<GameObjectDataStorage>()->RestoreData());
}

TEST_F(GameObjectDataStorageTest, ViewsOfTheNextSceneShowTheLastSavedValues) {
    auto& first = MakeView(4, 0.25f);
    Destroy(first);
    const auto* entry = GameObjectDataStorage::EntryOf(typeid(KeptView));
    ASSERT_NE(entry, nullptr);
    // KeptView has three fields, but the entry holds two values because notKept has no registered
    // name.
    EXPECT_EQ(entry->size(), 2u);  // only the registered names
    EXPECT_EQ(GameObjectDataStorage::EntryOf(typeid(PlainView)), nullptr);

    missing.clear();
    auto& next = MakeView(9, 0.9f);
    EXPECT_EQ(next.level, 4);
    EXPECT_FLOAT_EQ(next.progress, 0.25f);
    // The live 9 stays here while level went from 9 back to the saved 4.
    EXPECT_EQ(next.notKept, 9);
    EXPECT_EQ(missing, (std::vector<std::type_index>{typeid(PlainView), typeid(GameObjectDataStorage)}));
    EXPECT_TRUE(next.GetGameObject().GetComponent<GameObjectDataStorage>()->RestoreData());
}

TEST_F(GameObjectDataStorageTest, TwoObjectsOfOneClassShareTheEntryAndTheLastSavedWins) {
    auto& a = MakeView(1, 0.1f);
    auto& b = MakeView(2, 0.2f);
    Destroy(b);
    // The entry goes from level 2 to level 1, because b is destroyed first and a overwrites it.
    // Creation order plays no part.
    Destroy(a);
    EXPECT_EQ(MakeView(0, 0.0f).level, 1);

    auto& unsaved = MakeView(7, 0.7f, false);
    Destroy(unsaved);
    EXPECT_EQ(MakeView(0, 0.0f).level, 1);  // autoSave off leaves the entry

    GameObjectDataStorage::ClearCache();
    EXPECT_EQ(GameObjectDataStorage::EntryOf(typeid(KeptView)), nullptr);
    // With the entry gone, the view keeps the 5 it was created with.
    EXPECT_EQ(MakeView(5, 0.0f).level, 5);
}

}  // namespace
