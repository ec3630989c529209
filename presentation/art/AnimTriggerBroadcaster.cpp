/*
 * Checks the configured keys and gathers the scene's animators once on waking, then on each update
 * looks for released keys and passes the matching triggers and booleans to the gathered animators.
 * An animator added to the scene later is not in the list and gets nothing.
 */
#include "presentation/art/AnimTriggerBroadcaster.hpp"

#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"

namespace kq::art {

void AnimTriggerBroadcaster::Awake() {
    const std::string who = "AnimTriggerBroadcaster on \"" + GetGameObject().Name() + "\"";
    if (!engine::Device::Facts().IsDebugBuild) {
        engine::Log::Warning(who + " is a development aid: this release build ignores it");
        SetEnabled(false);
        return;
    }
    const auto check = [&who](const std::string& key) {
        // An unknown key name is only warned about; its entry stays in the list.
        if (!input::KeyboardKeyName(key)) engine::Log::Warning(who + ": \"" + key + "\" names no keyboard key");
    };
    for (const auto& t : m_triggers) check(t.m_keyCode);
    for (const auto& b : m_bools) check(b.m_keyCode);
    m_animators.clear();
    for (engine::GameObject* root : GetGameObject().GetScene().GetRootGameObjects()) {
        for (anim::AnimatorComponent* animator : root->GetComponentsInChildren<anim::AnimatorComponent>()) {
            m_animators.emplace_back(animator);
        }
    }
}

void AnimTriggerBroadcaster::Update() {
    // A layer set in keys takes precedence over the shared instance.
    const input::TouchInput* layer = keys != nullptr ? keys : input::TouchInput::Instance();
    if (layer == nullptr || layer->KeysReleased().empty()) return;
    for (const auto& t : m_triggers) {
        if (!layer->KeyReleased(t.m_keyCode)) continue;
        const std::int32_t hash = anim::StringToHash(t.m_triggerName);
        for (auto& animator : m_animators) {
            // The reference is tested first, as an animator may have gone since it was gathered.
            if (animator) animator->GetAnimator().SetTrigger(hash);
        }
    }
    for (const auto& b : m_bools) {
        if (!layer->KeyReleased(b.m_keyCode)) continue;
        const std::int32_t hash = anim::StringToHash(b.m_boolName);
        for (auto& animator : m_animators) {
            // Each animator flips its own value, so two that hold true and false end up with false
            // and true, not with a common state.
            if (animator) animator->GetAnimator().SetBool(hash, !animator->GetAnimator().GetBool(hash));
        }
    }
}

}  // namespace kq::art
