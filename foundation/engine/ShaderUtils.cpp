/*
 * Turns shader property names into integer ids on demand. The macro generates one getter per
 * property, each with its own static id, and GetProp fills that id on the first call and returns
 * it from then on.
 */
#include "foundation/engine/ShaderUtils.hpp"

#include "platform/render/Shader.hpp"

namespace kq::lib::utils {

int ShaderUtils::GetProp(int& id, std::string_view propName) {
    // Zero marks an id not looked up yet, so a lookup that returned 0 would simply be repeated on
    // the next call.
    if (id == 0) id = render::Shader::PropertyToID(propName);
    return id;
}

// Each getter keeps its own cached id (0 until the first ask).
#define QB_SHADER_PROPERTY(Getter, Name) \
    int ShaderUtils::Getter() {            \
        static int id = 0;                 \
        return GetProp(id, Name);          \
    }

// Getter and property name do not always match, as with CoreColorPropertyId and "_CausticColor",
// so go by the string. A new getter needs a line here and a declaration in the class.
QB_SHADER_PROPERTY(ColorPropertyId, "_Color")
QB_SHADER_PROPERTY(OpacityPropertyId, "_OverlayOpacity")
QB_SHADER_PROPERTY(AnimSpeedPropertyId, "_AnimSpeed")
QB_SHADER_PROPERTY(AnimOffsetPropertyId, "_AnimOffset")
QB_SHADER_PROPERTY(AltColorPropertyId, "_AltColor")
QB_SHADER_PROPERTY(AddColorPropertyId, "_AddColor")
QB_SHADER_PROPERTY(CoreColorPropertyId, "_CausticColor")
QB_SHADER_PROPERTY(ShadowColorPropertyId, "_ShadowColor")
QB_SHADER_PROPERTY(AnimScalePropertyId, "_AnimScale")
QB_SHADER_PROPERTY(LoopAnimPropertyId, "_LoopAnim")
QB_SHADER_PROPERTY(AnimDataPropertyId, "_DataTex")
QB_SHADER_PROPERTY(MaskPropertyId, "_MaskTex")
QB_SHADER_PROPERTY(DissolveOffsetPropertyId, "_DissolveOffset")
QB_SHADER_PROPERTY(DissolveScalePropertyId, "_DissolveScale")
QB_SHADER_PROPERTY(IndexPropertyId, "_Index")
QB_SHADER_PROPERTY(CountPropertyId, "_Count")
QB_SHADER_PROPERTY(AnglePropertyId, "_Angle")
QB_SHADER_PROPERTY(FlipPropertyId, "_Flip")
QB_SHADER_PROPERTY(HighlightColorId, "_HighlightColor")
QB_SHADER_PROPERTY(OverlayTex, "_OverlayTex")
QB_SHADER_PROPERTY(GlobalMatCapTex, "_GlobalMatCapTex")
QB_SHADER_PROPERTY(IntensityPropertyID, "_Intensity")

#undef QB_SHADER_PROPERTY

}  // namespace kq::lib::utils
