#pragma once
// A development aid: keyboard keys fire animator triggers and flip animator booleans on every
// animator of the scene, so an animator's states can be tried by hand. Keys are SDL key names
// ("Space", "T"); a key counts when it is released. Only debug builds run it: a release build
// that meets it in a template logs a warning and leaves it switched off.
#include <string>
#include <vector>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/input/TouchInput.hpp"

namespace kq::art {

class AnimTriggerBroadcaster : public engine::Component {
public:
    struct AnimTriggerKey {
        std::string m_triggerName;
        std::string m_keyCode;
    };
    struct AnimBoolKey {
        std::string m_boolName;
        std::string m_keyCode;
    };
    std::vector<AnimTriggerKey> m_triggers;
    std::vector<AnimBoolKey> m_bools;
    // Every animator of the scene when the component was made.
    std::vector<engine::ObjectRef<anim::AnimatorComponent>> m_animators;
    // Where the keys come from; null: the newest live touch layer.
    input::TouchInput* keys = nullptr;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace kq::art
