/*
 * Runs one reward flight through the player callback, checking the links first and ending with a
 * warning at the first thing that is lacking.
 */
#include "presentation/art/TestDoobering.hpp"

#include "platform/engine/Log.hpp"

namespace kq::art::vfxplayground {

void TestDoobering::TestDoober() {
    const std::string who = "TestDoobering on \"" + GetGameObject().Name() + "\": ";
    if (!emitter || !target) {
        engine::Log::Warning(who + "the emitter or the target is not set");
        return;
    }
    // Calling an empty std::function throws, so this check has to come before the call.
    if (!player) {
        engine::Log::Warning(who + "no reward flights in this build");
        return;
    }
    if (!player(emitter->GetGameObject(), target->GetGameObject())) {
        engine::Log::Warning(who + "the emitter object has no emitter or the target object no target");
    }
}

}  // namespace kq::art::vfxplayground
