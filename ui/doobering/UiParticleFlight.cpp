/*
 * Does on the CPU what a vertex program would: Apply reads each quad's age, size and rotated
 * corners from the spare uv channels and overwrites its four positions.
 */
#include "ui/doobering/UiParticleFlight.hpp"

#include <algorithm>

namespace qb::ui::doobering {

float UiParticleFlight::Progress(float age) {
    const float t = std::clamp(age, 0.0f, 1.0f);
    // Squaring gives the slow start: at half its life a particle has covered a quarter of the way.
    return t * t;
}

void UiParticleFlight::Apply(std::span<::ui::UiVertex> vertices, engine::Vector3 target) {
    // Nine vertices give quads at 1 and 5; an empty span or a lone vertex 0 gives none.
    for (std::size_t i = 1; i + 3 < vertices.size(); i += 4) {
        ::ui::UiVertex* quad = &vertices[i];
        const float size = quad[0].uv[2].y;
        const float t = Progress(quad[0].uv[2].x);
        const engine::Vector3 centre = quad[0].position;
        const engine::Vector3 point = centre + (target - centre) * t;
        // The rotated unit square's middle: half of its far corner (vertex 2).
        const engine::Vector2 middle{quad[2].uv[1].x * 0.5f, quad[2].uv[1].y * 0.5f};
        for (int k = 0; k < 4; ++k) {
            const engine::Vector2 corner = quad[k].uv[1];
            // Subtracting the middle centres the quad on the point: unrotated at size 10, corner
            // (0, 0) lands at (-5, -5).
            quad[k].position = point + engine::Vector3{(corner.x - middle.x) * size, (corner.y - middle.y) * size, 0.0f};
        }
    }
}

}  // namespace qb::ui::doobering
