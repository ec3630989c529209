/*
 * Checks the order in which scene loads and unloads take effect as frames run. The fixture
 * registers three scenes whose installers, hooks and end hooks write to one shared log; most tests
 * queue requests, run frames and compare that log with an exact sequence. A load builds its scene
 * in one frame and reports completion in the next, so a test has to run enough frames before it
 * looks at the results.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"
#include "tests/platform/engine/SceneFixture.hpp"

namespace scenetest {
namespace {

using engine::LoadSceneMode;

class SceneLoading : public SceneFixture {
protected:
    void SetUp() override {
        RegisterRecordedScene("bootstrap", 0);
        RegisterRecordedScene("metagame", 3);
        RegisterRecordedScene("level", 2);
    }
    // Runs one frame and returns what it logged.
    Log Frame() {
        // Clearing first drops lines written between frames, such as the Awake that AddComponent
        // triggers at once on an active object, so the result holds this frame's lines alone.
        log.clear();
        loop.RunFrame();
        Log frame = log;
        log.clear();
        return frame;
    }
    // The label is captured by value because the callback runs in a later frame, when the argument
    // is gone.
    std::function<void(bool)> Done(const std::string& what) {
        return [this, what](bool ok) { log.push_back(what + (ok ? " done" : " failed")); };
    }
};

TEST_F(SceneLoading, AdditiveLoadAndUnloadSpreadOverFramesInRequestOrder) {
    scenes->LoadSceneAsync("bootstrap", LoadSceneMode::Additive, Done("load bootstrap"));
    auto metagame = scenes->LoadSceneAsync(3, LoadSceneMode::Additive, Done("load metagame"));
    EXPECT_EQ(scenes->SceneCount(), 0) << "nothing happens inside the request";

    EXPECT_EQ(Frame(), (Log{"install bootstrap", "bootstrap.Awake", "bootstrap.OnEnable"}));
    EXPECT_EQ(scenes->GetActiveScene().Name(), "bootstrap") << "the first scene becomes active";
    // Queued requests overlap: the frame that reports bootstrap as done also builds metagame, so
    // two loads take three frames, not four.
    EXPECT_EQ(Frame(), (Log{"load bootstrap done", "install metagame", "metagame.Awake", "metagame.OnEnable"}));
    EXPECT_FALSE(metagame.IsDone());
    EXPECT_EQ(Frame(), (Log{"load metagame done"}));
    EXPECT_TRUE(metagame.IsDone() && metagame.Succeeded());
    EXPECT_EQ(scenes->SceneCount(), 2);
    EXPECT_EQ(scenes->GetActiveScene().Name(), "bootstrap") << "an additive load keeps the active scene";

    const engine::Scene bootstrap = scenes->GetSceneByName("bootstrap");
    // An unload takes two frames as well: the objects end in the first and the callback runs in
    // the second.
    scenes->UnloadSceneAsync(bootstrap, Done("unload bootstrap"));
    EXPECT_EQ(Frame(), (Log{"bootstrap.OnDisable", "bootstrap.OnDestroy", "end bootstrap"}));
    EXPECT_FALSE(bootstrap.IsValid());
    EXPECT_EQ(scenes->GetActiveScene().Name(), "metagame") << "the next loaded scene takes over";
    EXPECT_EQ(Frame(), (Log{"unload bootstrap done"}));
}

TEST_F(SceneLoading, FailedRequestsStillComplete) {
    engine::CaptureLogSink sink;
    scenes->LoadSceneAsync("nowhere", LoadSceneMode::Additive, Done("load nowhere"));
    scenes->LoadSceneAsync(7, LoadSceneMode::Additive, Done("load 7"));
    scenes->UnloadSceneAsync(engine::Scene(), Done("unload nothing"));
    EXPECT_TRUE(sink.Contains("\"nowhere\" cannot be loaded", engine::LogLevel::Error));
    EXPECT_TRUE(sink.Contains("build index 7", engine::LogLevel::Error));
    Log all;
    // Six frames are pooled because the test fixes the order of the three failures, not the frame
    // in which each is reported.
    for (int i = 0; i < 6; ++i) {
        for (const auto& line : Frame()) all.push_back(line);
    }
    EXPECT_EQ(all, (Log{"load nowhere failed", "load 7 failed", "unload nothing failed"}));
}

TEST_F(SceneLoading, CompletionOfAGoneOwnerIsDropped) {
    auto owner = std::make_unique<engine::Lifetime>();
    bool ran = false;
    scenes->LoadSceneAsync("bootstrap", LoadSceneMode::Additive, [&](bool) { ran = true; }, owner->Token());
    loop.RunFrame();
    // The owner goes away between the frame that builds the scene and the one that would report
    // it. The callback is dropped but the load stands, so the count is still 1.
    owner.reset();
    loop.RunFrames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(scenes->SceneCount(), 1);
}

TEST_F(SceneLoading, SingleLoadEndsEveryScene_KeepsPersistentObjects_DropsEarlierRequests) {
    scenes->LoadScene("bootstrap", LoadSceneMode::Additive);
    scenes->LoadScene("metagame", LoadSceneMode::Additive);
    loop.RunFrames(3);
    auto& keeper = scenes->CreateObject("project", scenes->GetSceneByName("bootstrap"));
    keeper.AddComponent<HookRecorder>(log, "project").logFrames = false;
    // The object starts in bootstrap and is moved out of it, which is why it outlives the end of
    // that scene below.
    scenes->DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper.GetScene(), scenes->PersistentScene());
    Frame();

    // A switch in progress: the unload is queued, then the single load replaces everything.
    scenes->UnloadSceneAsync(scenes->GetSceneByName("metagame"), Done("unload metagame"));
    scenes->LoadSceneAsync("level", LoadSceneMode::Additive, Done("load level additive"));
    scenes->LoadSceneAsync("bootstrap", LoadSceneMode::Single, Done("restart"));
    // Both earlier requests report failure before any scene ends, even the unload of metagame,
    // which the single load then ends itself.
    EXPECT_EQ(Frame(), (Log{"unload metagame failed", "load level additive failed", "metagame.OnDisable",
                            "metagame.OnDestroy", "end metagame", "bootstrap.OnDisable", "bootstrap.OnDestroy",
                            "end bootstrap", "install bootstrap", "bootstrap.Awake", "bootstrap.OnEnable"}))
        << "later scenes end first, then the new one is built";
    EXPECT_EQ(scenes->SceneCount(), 1);
    EXPECT_EQ(scenes->GetActiveScene().Name(), "bootstrap");
    EXPECT_EQ(Frame(), (Log{"restart done"}));
    EXPECT_EQ(scenes->PersistentScene().RootCount(), 1);
    // The same address shows that the object was kept, not rebuilt.
    EXPECT_EQ(scenes->PersistentScene().GetRootGameObjects()[0], &keeper);
}

TEST_F(SceneLoading, InstalledObjectsWakeAfterTheInstallerReturns) {
    std::vector<std::string> order;
    scenes->RegisterScene("wired", 9, [&](engine::Scene scene) {
        auto& o = scenes->CreateObject("o", scene);
        o.AddComponent<HookRecorder>(log, "o");
        // AddComponent has already returned here, so an empty log proves that Awake waits for the
        // installer to finish.
        order.push_back(log.empty() ? "not awake during install" : "awake too early");
    });
    scenes->LoadScene("wired", LoadSceneMode::Additive);
    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"not awake during install"}));
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.Start", "o.Update"})) << "updated in the frame it was built";
}

TEST_F(SceneLoading, RegisteringANameOrIndexTwiceIsAProgrammingError) {
    // Each call clashes in one value alone: first the name is taken and 42 is free, then the name
    // is new and 0 is taken.
    EXPECT_THROW(scenes->RegisterScene("bootstrap", 42, {}), std::logic_error);
    EXPECT_THROW(scenes->RegisterScene("other", 0, {}), std::logic_error);
    EXPECT_EQ(scenes->SceneNameOf(2), "level");
    EXPECT_EQ(scenes->SceneNameOf(5), std::nullopt);
}

TEST_F(SceneLoading, EndingTheManagerEndsEveryObject) {
    scenes->LoadScene("bootstrap", LoadSceneMode::Additive);
    loop.RunFrames(2);
    auto& keeper = scenes->CreateObject("project");
    keeper.AddComponent<HookRecorder>(log, "project");
    scenes->DontDestroyOnLoad(keeper);
    log.clear();
    // The manager ends while the fixture's log is still alive to record it. Persistent objects go
    // last, after the loaded scene and its end hook.
    scenes.reset();
    EXPECT_EQ(log, (Log{"bootstrap.OnDisable", "bootstrap.OnDestroy", "end bootstrap", "project.OnDisable",
                        "project.OnDestroy"}));
}

}  // namespace
}  // namespace scenetest
