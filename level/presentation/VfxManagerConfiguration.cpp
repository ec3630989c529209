/*
 * Derives effect delays from distance and passes the idle wobble values on to the global shader
 * store.
 */
#include "level/presentation/VfxManagerConfiguration.hpp"

#include "foundation/engine/ShaderUtils.hpp"

namespace kq::qb::bubbleshooter {

// Positions 5 units apart with a factor of 0.02 give 0.1 s; the impact point itself gives 0.
float VfxManagerConfiguration::GetMatchDelay(engine::Vector3 position, engine::Vector3 inputPosition) const {
    return engine::Vector3::Distance(position, inputPosition) * rackMatchDistanceDelay;
}

void VfxManagerConfiguration::SetupShaderGlobals(IShaderGlobals& globals) const {
    // Static, so the ids persist between calls and are shared by all instances; each property
    // needs its own variable.
    static int intensityId = 0;
    static int frequencyId = 0;
    static int speedId = 0;
    using lib::utils::ShaderUtils;
    globals.SetGlobalFloat(ShaderUtils::GetProp(intensityId, "_RackIdleIntensity"), rackIdleIntensity);
    globals.SetGlobalFloat(ShaderUtils::GetProp(frequencyId, "_RackIdleFrequency"), rackIdleFrequency);
    globals.SetGlobalFloat(ShaderUtils::GetProp(speedId, "_RackIdleSpeed"), rackIdleSpeed);
}

}  // namespace kq::qb::bubbleshooter
