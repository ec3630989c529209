#pragma once
// The "UiParticleFlight" program: draws each particle of a UI particle mesh as a quad of size
// uv2.y around the point moved from the particle's position towards the target by its normalised
// age uv2.x (eased in, so particles leave slowly and speed up into the target), the quad's corners
// being the rotated unit corners uv1 and its texture corners the sheet's uv0.
#include <span>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/ui/Graphic.hpp"

namespace qb::ui::doobering {

struct UiParticleFlight {
    static constexpr const char* Name = "UiParticleFlight";
    // The eased progress of a normalised age (0 at birth, 1 at death).
    static float Progress(float age);
    // Replaces the four vertices of each particle (after the unused vertex 0) by the drawn corners;
    // positions, sizes and the target in world space.
    static void Apply(std::span<::ui::UiVertex> vertices, engine::Vector3 target);
};

}  // namespace qb::ui::doobering
