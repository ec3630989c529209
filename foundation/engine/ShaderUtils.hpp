#pragma once
// The game's shader property ids, each looked up by name once and cached for the run, so that
// per-frame material updates pass ids instead of names.
#include <string_view>

namespace kq::lib::utils {

class ShaderUtils {
public:
    static int ColorPropertyId();
    static int OpacityPropertyId();
    static int AnimSpeedPropertyId();
    static int AnimOffsetPropertyId();
    static int AltColorPropertyId();
    static int AddColorPropertyId();
    static int CoreColorPropertyId();
    static int ShadowColorPropertyId();
    static int AnimScalePropertyId();
    static int LoopAnimPropertyId();
    static int AnimDataPropertyId();
    static int MaskPropertyId();
    static int DissolveOffsetPropertyId();
    static int DissolveScalePropertyId();
    static int IndexPropertyId();
    static int CountPropertyId();
    static int AnglePropertyId();
    static int FlipPropertyId();
    static int HighlightColorId();
    static int OverlayTex();
    static int GlobalMatCapTex();
    static int IntensityPropertyID();

    // The id cached in the caller's variable: `id` itself when not 0, else the looked-up id of
    // the name, stored into `id`.
    static int GetProp(int& id, std::string_view propName);
};

}  // namespace kq::lib::utils
