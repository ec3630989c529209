#pragma once
// Colours the particle systems of an effect template by bubble colour.
//   Set(color): the first setting of the active type (a colour or a gradient) whose bubbleColor
//   is the colour goes into every target: the start colour (StartColor mode) or the colour over
//   lifetime (ColorOverLifetime mode). Without a matching setting nothing changes.
// Registered for templates as "KQ.QB.BubbleShooter.SetColors", fields:
//   "type" (0 Color, 1 Gradient), "mode" (0 StartColor, 1 ColorOverLifetime),
//   "colorSettings"    [ { "bubbleColor": int, "color": {r,g,b,a} } ],
//   "gradientSettings" [ { "bubbleColor": int, "gradient": { "start": {r,g,b,a}, "end": {r,g,b,a} } } ],
//   "targets"          [ paths from the component's object to objects with a particle system ].
// A type or mode outside its enumeration makes the fields unreadable (an error naming the field,
// reported by the instantiator with the template's name). Once read, the settings are checked:
// an empty array of the active type gets one default entry per bubble colour, and a duplicated
// bubbleColor logs "Color settings have duplicated entries".
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/BubbleColor.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::qb::bubbleshooter {

// A two-key colour gradient, the shape a particle system can take: from start to end.
struct ColorGradient {
    engine::Color start = engine::Color::White();
    engine::Color end = engine::Color::White();
};

class SetColors final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.BubbleShooter.SetColors";

    enum class Type : int { Color = 0, Gradient = 1 };
    enum class Mode : int { StartColor = 0, ColorOverLifetime = 1 };

    struct GradientSetting {
        lib::rack::BubbleColor bubbleColor = lib::rack::BubbleColor::None;
        ColorGradient gradient;
    };
    struct ColorSetting {
        lib::rack::BubbleColor bubbleColor = lib::rack::BubbleColor::None;
        engine::Color color = engine::Color::White();
    };

    Type type = Type::Color;
    std::vector<GradientSetting> gradientSettings;
    std::vector<ColorSetting> colorSettings;
    Mode mode = Mode::StartColor;
    std::vector<engine::ObjectRef<render::ParticleSystem>> targets;

    bool IsColorMode() const { return type == Type::Color; }

    void Set(lib::rack::BubbleColor color);

    // Fills an empty array of the active type (ascending unsigned bubble colour order, so Random
    // comes last) and logs the first duplicated bubbleColor.
    void ValidateSettings();

    // Reads the template fields; throws std::invalid_argument naming a bad field, leaving the
    // component as it was.
    void ReadFields(const nlohmann::json& fields);

protected:
    void Awake() override;

private:
    art::TemplateReferences references_;
    bool validated_ = false;
};

// Registers SetColors with the registry under its full name.
void RegisterEffectComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
