/*
 * Scatters count copies of a mesh around the object and queues them as one instanced draw per
 * Update. Setup picks the seed, SetMatrices restarts the generator and places the copies, and
 * SetProps draws colours and start times from the same generator. That order matters, because the
 * number of draws made for the placement decides which values the colours get. Matrices and
 * property arrays share their index.
 */
#include "presentation/art/BakedVfxSpawner.hpp"

#include <algorithm>

#include "foundation/utils/Noise.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Shader.hpp"
#include "presentation/art/MatrixExtensions.hpp"
#include "presentation/art/RigMath.hpp"

namespace kq::art::vfx::bakedvfx::scripts {

// Defined here so that the header needs no random header; shared_ptr can hold the type while it is
// incomplete there.
struct Spawner::Generator {
    explicit Generator(int seed) : random(seed) {}
    lib::SubtractiveRandom random;
};

int Spawner::ColorId() {
    static const int id = render::Shader::PropertyToID("_Color");
    return id;
}

int Spawner::StartTimeId() {
    static const int id = render::Shader::PropertyToID("_StartTime");
    return id;
}

void Spawner::Setup() {
    overrideRandomSeed = useRandomSeedOnEachSetup ? static_cast<int>(engine::Time::FrameCount()) : 0;
    SetMatrices();
    SetProps();
}

void Spawner::SetMatrices() {
    const int copies = std::max(count, 0);
    matrices.assign(static_cast<std::size_t>(copies), engine::Matrix4x4::Identity());
    const engine::Transform& t = GetTransform();
    const engine::Vector3 scale = useSpawnerScale ? t.LossyScale() : engine::Vector3::One();
    // Restarting from the same seed makes repeated calls give the same directions and distances,
    // so with updateMatricesEveryFrame the copies follow the object instead of flickering.
    random_ = std::make_shared<Generator>(overrideRandomSeed);
    lib::IRandom& random = random_->random;
    const engine::Vector3 origin = t.Position();
    const engine::Quaternion own = t.Rotation();
    for (int i = 0; i < copies; ++i) {
        const engine::Vector3 direction = lib::OnUnitSphere(random);
        // The offset is in world space: the object's rotation and scale do not affect it.
        const engine::Vector3 offset = direction * lib::RandomRange(random, spawnPositionRange.x, spawnPositionRange.y);
        engine::Quaternion rotation = own;
        if (useRandomRotation) {
            const float x = lib::RandomRange(random, 0.0f, rotationRandomnessRange.x);
            const float y = lib::RandomRange(random, 0.0f, rotationRandomnessRange.y);
            const float z = lib::RandomRange(random, 0.0f, rotationRandomnessRange.z);
            // At rotationRandomness 0 the object's rotation stays, and at 1 the random one
            // replaces it rather than adding to it.
            rotation = Slerp(own, engine::Quaternion::Euler({x, y, z}), rotationRandomness);
        }
        matrices[static_cast<std::size_t>(i)] = engine::Matrix4x4::TRS(origin + offset, rotation, scale);
    }
}

void Spawner::SetProps() {
    if (!random_) random_ = std::make_shared<Generator>(overrideRandomSeed);
    lib::IRandom& random = random_->random;
    materialPropertyBlock = render::MaterialPropertyBlock();
    std::vector<render::Vector4> colors;
    std::vector<float> startTimes;
    const float now = static_cast<float>(engine::Time::GameTime());
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        const engine::Color c =
            useRandomColors ? startColor.Evaluate(static_cast<float>(random.NextDouble())) : engine::Color::White();
        colors.push_back({c.r, c.g, c.b, c.a});
        // With now at 10 and randomTimeOffset 0.1, start times fall between 10 and 10.1.
        startTimes.push_back(now + lib::RandomRange(random, 0.0f, randomTimeOffset));
    }
    materialPropertyBlock.SetVectorArray(ColorId(), std::move(colors));
    materialPropertyBlock.SetFloatArray(StartTimeId(), std::move(startTimes));
}

void Spawner::SetColor(const lib::curves::Gradient& startColorGradient) {
    startColor = startColorGradient;
    useRandomColors = true;
}

void Spawner::Update() {
    // A changed count needs new property arrays too, hence the full Setup. The other branch moves
    // the copies but keeps their colours and start times.
    if (static_cast<std::size_t>(std::max(count, 0)) != matrices.size()) {
        Setup();
    } else if (updateMatricesEveryFrame) {
        SetMatrices();
    }
    if (!mesh || matrices.empty()) return;
    std::vector<render::InstanceTransform> instances;
    instances.reserve(matrices.size());
    for (const engine::Matrix4x4& m : matrices) {
        instances.push_back({MatrixExtensions::ExtractPosition(m), MatrixExtensions::ExtractRotation(m),
                             MatrixExtensions::ExtractScale(m)});
    }
    render::Graphics::DrawMeshInstanced(mesh, material, std::move(instances), lib::utils::LayerUtils::IndexOf(renderLayer),
                                        &materialPropertyBlock);
}

}  // namespace kq::art::vfx::bakedvfx::scripts
