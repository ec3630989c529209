#pragma once
// A solved two-bone triangle: the bone lengths, the root-to-target distance and its angles in
// radians (alpha at the end, beta at the root, gamma at the middle joint) with their sines and
// cosines.
namespace kq::art {

struct Triangle {
    float a = 0.0f;  // first bone
    float b = 0.0f;  // second bone
    float c = 0.0f;  // root to target, at most a + b
    double alpha = 0.0;
    double beta = 0.0;
    double gamma = 0.0;
    float sin_alpha = 0.0f;
    float cos_alpha = 0.0f;
    float sin_beta = 0.0f;
    float cos_beta = 0.0f;
    float sin_gamma = 0.0f;
    float cos_gamma = 0.0f;
};

}  // namespace kq::art
