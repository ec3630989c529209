#pragma once
// A level scene with its frame loop, tweens and bus, for the effect tests: what the pools and the
// effect service need to run, and lookups of the scene's root objects.
#include <string_view>

#include "board/components/RackComponentRegistration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"

#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "presentation/views/EntityViewConfiguration.hpp"

namespace effecttest {

// The classes the effect assets name: the board's tags, the presentation's configurations, the
// effect and view classes.
inline kq::lib::registry::ClassRegistry& EffectClasses() {
    static kq::lib::registry::ClassRegistry* classes = [] {
        auto* r = new kq::lib::registry::ClassRegistry();
        kq::lib::rack::components::RegisterRackComponents(*r);
        kq::qb::bubbleshooter::RegisterPresentationConfigurations(*r);
        kq::qb::bubbleshooter::RegisterEffectViewClasses(*r);
        r->RegisterName<kq::qb::bubbleshooter::EntityViewConfigurationCollection>(
            "KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
        return r;
    }();
    return *classes;
}

struct EffectScene {
    EffectScene() {
        scenes.RegisterScene("level", 0, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    // The first root object of that name (active only, when asked), or null.
    engine::GameObject* Root(std::string_view name, bool activeOnly = false) const {
        for (engine::GameObject* root : scenes.GetActiveScene().GetRootGameObjects()) {
            if (root->Name() == name && (!activeOnly || root->ActiveSelf())) return root;
        }
        return nullptr;
    }
    int ActiveRoots(std::string_view name) const {
        int count = 0;
        for (engine::GameObject* root : scenes.GetActiveScene().GetRootGameObjects()) {
            if (root->Name() == name && root->ActiveSelf()) ++count;
        }
        return count;
    }
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
};

}  // namespace effecttest
