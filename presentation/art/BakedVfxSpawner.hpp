#pragma once
// Draws one mesh many times with one instanced draw a frame, scattered around its object, each
// copy with its own colour ("_Color", a vector array) and start time ("_StartTime", a float
// array) in the draw's property block, for a shader that animates the copies by their start time.
// The scatter comes from a generator of its own seeded with overrideRandomSeed (the frame count
// at set-up, or 0), so a seed always gives the same scatter and no other random draw moves.
#include <memory>
#include <vector>

#include "foundation/curves/Gradient.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Matrix4x4.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Mesh.hpp"

namespace kq::art::vfx::bakedvfx::scripts {

class Spawner : public engine::Component {
public:
    bool executeInEditMode = false;  // the game always plays: it draws either way
    render::MeshHandle mesh;
    render::MaterialHandle material;
    lib::utils::LayerUtils::Layers renderLayer = lib::utils::LayerUtils::Layers::BubbleShooterOverlay;
    int count = 100;
    float randomTimeOffset = 0.1f;  // seconds
    bool updateMatricesEveryFrame = false;
    bool useSpawnerScale = false;
    bool useRandomSeedOnEachSetup = false;
    bool useRandomRotation = false;
    float rotationRandomness = 1.0f;
    engine::Vector3 rotationRandomnessRange{360.0f, 360.0f, 360.0f};  // degrees
    engine::Vector2 spawnPositionRange{0.0f, 1.0f};                    // minimum and maximum distance
    bool useRandomColors = false;
    lib::curves::Gradient startColor;
    std::vector<engine::Matrix4x4> matrices;
    render::MaterialPropertyBlock materialPropertyBlock;
    int overrideRandomSeed = 0;

    static int ColorId();
    static int StartTimeId();

    // Seeds (frame count or 0), then scatters and colours the copies.
    void Setup();
    // count transforms around the object; a count below 1 gives none.
    void SetMatrices();
    // A colour and a start time per copy.
    void SetProps();
    // Colours the copies from the gradient from the next Setup on.
    void SetColor(const lib::curves::Gradient& startColorGradient);

protected:
    void OnEnable() override { Setup(); }
    // Rebuilds what the rules ask for, then queues the frame's instanced draw.
    void Update() override;

private:
    // The generator of the scatter and the colours: reseeded by SetMatrices, continued by SetProps.
    struct Generator;
    std::shared_ptr<Generator> random_;
};

// Bake-time helpers of the same tool, with no fields and no behaviour in the game.
class BakeVfx : public engine::Component {};
class FloatTexture {};

}  // namespace kq::art::vfx::bakedvfx::scripts
