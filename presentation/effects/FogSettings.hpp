#pragma once
// The scene's linear fog as a configuration asset, and the component that applies it (on enable,
// or when asked) or blends the scene's fog into it.
//   Set(settings): fog on exactly when settings exist; then linear with their colour and range.
//   Animate(duration): from the fog now to the component's settings over the duration (game
//   time); it does not switch the fog on. Without settings it logs "FogSettings are missing".
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

struct FogSettings {
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogNear = 0.0f;
    float fogFar = 300.0f;
};

void from_json(const nlohmann::json& j, FogSettings& settings);

class SetFogSettings final : public engine::Component {
public:
    bool setOnEnable = true;
    std::optional<FogSettings> fogSettings;

    // Applies its own settings.
    void Set() const { Set(fogSettings ? &*fogSettings : nullptr); }
    // Applies any settings; null switches the fog off.
    static void Set(const FogSettings* settings);
    void Animate(float duration);

protected:
    void OnEnable() override;
    void OnDestroy() override { tween_.Kill(); }

private:
    tween::Tween tween_;
};

}  // namespace kq::qb::bubbleshooter
