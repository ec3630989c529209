#pragma once
// A loaded scene with its frame loop and routine runner, the fly-to service, and emitters that
// record their starts and report when the test says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/coroutines/CoroutineService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"
#include "ui/doobering/DooberingService.hpp"

namespace doobertest {

using namespace qb::ui::doobering;

// Records each start; reports when Finish is called (or at once / twice, when asked).
class RecordingEmitter final : public AbstractDooberingEmitter {
public:
    enum class Report { Later, AtOnce, Twice };
    Report report = Report::Later;
    std::vector<std::string> started;  // payload text forms
    std::function<void()> pending;

    void StartDoobering(std::shared_ptr<IDooberPayload> payload, std::function<void()> onDooberComplete) override {
        started.push_back(payload->ToString());
        IsDoobering = true;
        pending = std::move(onDooberComplete);
        if (report == Report::AtOnce) Finish();
    }
    void Finish() {
        IsDoobering = false;
        auto call = pending;
        if (!call) return;
        if (report != Report::Twice) pending = nullptr;
        call();
        if (report == Report::Twice) {
            call();
            pending = nullptr;
        }
    }
};

// A burst-free system (no speed, no rate, played only by the emitter), its monitor, the UI
// graphic and the emitter, on the object.
inline DooberEmitter& AddFlight(engine::GameObject& object, render::ParticleRange lifetime, int maxParticles) {
    auto& system = object.AddComponent<render::ParticleSystem>();
    system.Settings().playOnAwake = false;
    system.Settings().looping = false;
    system.Settings().rateOverTime = 0.0f;
    system.Settings().startSpeed = {0.0f, 0.0f};
    system.Settings().startLifetime = lifetime;
    system.Settings().maxParticles = maxParticles;
    object.AddComponent<ParticlesMonitor>();
    object.AddComponent<ParticleGraphicWithData>();
    return object.AddComponent<DooberEmitter>();
}

class DooberFixture : public ::testing::Test {
protected:
    DooberFixture() {
        scenes.RegisterScene("ui", 0, {});
        scenes.LoadScene("ui", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        coroutines.Initialize();
    }

    // An enabled trigger of kind T on its own object, with `count` recording emitters.
    template <class T>
    DooberTrigger& MakeTrigger(const std::string& name, int count = 1) {
        auto& object = scenes.CreateObject(name);
        object.SetActive(false);
        auto& trigger = object.AddComponent<DooberTrigger>();
        trigger.Construct(&service);
        trigger.payloadType = KindOf<T>();
        for (int i = 0; i < count; ++i) trigger.emitters.push_back(&object.AddComponent<RecordingEmitter>());
        object.SetActive(true);
        return trigger;
    }
    static RecordingEmitter& Emitter(DooberTrigger& trigger, int index = 0) {
        return static_cast<RecordingEmitter&>(*trigger.emitters.at(index));
    }
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The scene goes first, while the services its components talk to are still there.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    di::SignalBus bus;
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    DooberingService service{bus, coroutines};
    engine::SceneManager scenes{loop};
};

}  // namespace doobertest
