#pragma once
// A frame loop with a scene manager and a component that writes its hooks to a shared log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"

namespace scenetest {

using Log = std::vector<std::string>;

class HookRecorder : public engine::Component {
public:
    HookRecorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
    bool logFrames = true;  // Start and Update

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override {
        if (logFrames) Write("Start");
    }
    void Update() override {
        if (logFrames) Write("Update");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { log_->push_back(name_ + "." + hook); }
    Log* log_;
    std::string name_;
};

class SceneFixture : public ::testing::Test {
protected:
    Log log;  // before the manager: the components write to it while the manager ends them
    engine::FrameLoop loop;
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(loop);

    // Registers a scene whose installer logs and adds one recorded root object.
    void RegisterRecordedScene(const std::string& name, int index) {
        scenes->RegisterScene(name, index, [this, name](engine::Scene scene) {
            log.push_back("install " + name);
            scenes->CreateObject(name + " root", scene).AddComponent<HookRecorder>(log, name).logFrames = false;
            scene.AddEndHook([this, name] { log.push_back("end " + name); });
        });
    }
    // A loaded empty scene to put objects in.
    engine::Scene LoadEmpty(const std::string& name = "main") {
        if (!scenes->IsRegistered(name)) scenes->RegisterScene(name, 100 + scenes->SceneCount(), {});
        scenes->LoadScene(name, engine::LoadSceneMode::Additive);
        loop.RunFrame();
        return scenes->GetSceneByName(name);
    }
};

}  // namespace scenetest
