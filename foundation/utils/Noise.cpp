/*
 * Builds smooth 2D noise and shaped random points from simple parts. For noise, the input is split
 * into a lattice cell and an offset within it; each of the four corners is hashed to a gradient,
 * and the four results are blended with faded weights. This path holds no state, so it depends on
 * its input alone. The point and range helpers instead advance the caller's generator, so the
 * number and order of their draws are part of any seeded sequence.
 */
#include "foundation/utils/Noise.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kq::lib {
namespace {

// The classic reference permutation of 0..255, repeated so lookups never wrap.
constexpr std::array<unsigned char, 256> Permutation{
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The masks bring negative and large lattice coordinates into 0..255, so the noise repeats every
// 256 units along each axis.
int Hash(int x, int y) { return Permutation[(Permutation[x & 255] + y) & 255]; }

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope and curvature at both ends, which hides the
// seams between cells.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The dot product of the lattice point's gradient (one of eight directions) with the offset.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    // floor, unlike a plain cast, rounds towards minus infinity: -0.25 lies in cell -1 with offset
    // 0.75, so offsets stay non-negative on both sides of zero.
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // Each corner takes the offset measured from itself, hence dx - 1 for the right-hand pair. At
    // a lattice point the weights select the corner whose offset is zero, giving a raw value of 0.
    const float bottom = std::lerp(Gradient(Hash(xi, yi), dx, dy), Gradient(Hash(xi + 1, yi), dx - 1.0f, dy), u);
    const float top =
        std::lerp(Gradient(Hash(xi, yi + 1), dx, dy - 1.0f), Gradient(Hash(xi + 1, yi + 1), dx - 1.0f, dy - 1.0f), u);
    // The raw value lies within about ±1 (gradients of length up to √2 in 2D, at most √2/2 of it
    // reached); half of it around 0.5, clamped, keeps it in 0..1.
    return std::clamp(0.5f + 0.5f * std::lerp(bottom, top, v), 0.0f, 1.0f);
}

engine::Vector2 InsideUnitCircle(IRandom& random) {
    const float angle = static_cast<float>(random.NextDouble() * 2.0 * std::numbers::pi);
    // The square root evens out the density: a draw of 0.25 gives radius 0.5, and that circle
    // holds exactly a quarter of the area. Without it points would crowd the centre.
    const float radius = std::sqrt(static_cast<float>(random.NextDouble()));
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

engine::Vector3 OnUnitSphere(IRandom& random) {
    // Slices of a sphere with equal height have equal surface area, so a uniform z with a uniform
    // angle covers the surface evenly.
    const float z = static_cast<float>(random.NextDouble() * 2.0 - 1.0);
    const float angle = static_cast<float>(random.NextDouble() * 2.0 * std::numbers::pi);
    // The radius of the circle at height z, which puts the point at length 1: z = 0.6 gives 0.8.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {std::cos(angle) * ring, std::sin(angle) * ring, z};
}

float RandomRange(IRandom& random, float min, float max) {
    // Written as a negation so that a NaN bound also returns min. This path takes no draw, so the
    // generator does not advance.
    if (!(max > min)) return min;
    return min + static_cast<float>(random.NextDouble()) * (max - min);
}

}  // namespace kq::lib
