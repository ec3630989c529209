/*
 * Applies a fog configuration to the global render settings, either at once or as a timed blend.
 * The configuration is read from JSON, held by the component and applied on enable when its flag
 * asks for it. Both ways write the same shared RenderSettings, so a blend starts from whatever fog
 * is current.
 */
#include "presentation/effects/FogSettings.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// FogSettings.
void from_json(const nlohmann::json& j, FogSettings& settings) {
    engine::ReadField(j, "fogColor", settings.fogColor);
    engine::ReadField(j, "fogNear", settings.fogNear);
    engine::ReadField(j, "fogFar", settings.fogFar);
}

void SetFogSettings::Set(const FogSettings* settings) {
    // With null only this switch changes; mode, colour and range keep their last values.
    render::RenderSettings::fog = settings != nullptr;
    if (settings == nullptr) return;
    render::RenderSettings::fogMode = render::FogMode::Linear;
    render::RenderSettings::fogColor = settings->fogColor;
    render::RenderSettings::fogStartDistance = settings->fogNear;
    render::RenderSettings::fogEndDistance = settings->fogFar;
}

void SetFogSettings::OnEnable() {
    if (setOnEnable) Set();
}

void SetFogSettings::Animate(float duration) {
    // Returns before the kill below, so a blend already running carries on.
    if (!fogSettings) {
        engine::Log::Error("FogSettings are missing (" + GetGameObject().Name() + ")");
        return;
    }
    if (render::RenderSettings::fogMode != render::FogMode::Linear) {
        engine::Log::Warning("Switching to different FogMode");
        render::RenderSettings::fogMode = render::FogMode::Linear;
    }
    // The start values are fixed here because the setter overwrites the same globals at every
    // step. The target is a copy, so later edits to the component's settings do not bend a running
    // blend.
    const engine::Color fromColor = render::RenderSettings::fogColor;
    const float fromNear = render::RenderSettings::fogStartDistance;
    const float fromFar = render::RenderSettings::fogEndDistance;
    const FogSettings to = *fogSettings;
    tween_.Kill();
    auto progress = std::make_shared<float>(0.0f);
    tween_ = tween::To<float>([progress] { return *progress; },
                              [progress, fromColor, fromNear, fromFar, to](float t) {
                                  *progress = t;
                                  render::RenderSettings::fogColor = engine::Color::Lerp(fromColor, to.fogColor, t);
                                  // Going from 10 to 30, t = 0.25 gives 15.
                                  render::RenderSettings::fogStartDistance = fromNear + (to.fogNear - fromNear) * t;
                                  render::RenderSettings::fogEndDistance = fromFar + (to.fogFar - fromFar) * t;
                              },
                              1.0f, duration)
                 .SetLink(Token());
}

}  // namespace kq::qb::bubbleshooter
