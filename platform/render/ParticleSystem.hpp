#pragma once
// A particle emitter: particles born at a rate and in bursts from a point, a circle or a cone,
// each with a start lifetime, speed, size, rotation and colour (picked between two values),
// colour and size over their lifetime, gravity, moving in world space or with the object, at
// most MaxParticles alive, drawn as camera-facing quads showing a frame of a sprite sheet.
// It runs on game time, or real time with UseUnscaledTime. Draws come from a seeded generator
// (the same seed gives the same particles) or from a random source the owner hands in.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/Renderer.hpp"

namespace render {

enum class ParticleShape { Point = 0, Circle = 1, Cone = 2 };
enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
// How the system's own renderer faces its quads; only camera-facing quads (Billboard) are drawn here.
enum class ParticleRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4 };
enum class ParticleSheetAnimation { WholeSheet = 0, SingleRow = 1 };
enum class ParticleSheetRowMode { Custom = 0, Random = 1 };

// A curve over 0..1 through its keys (x ascending), straight between them and flat outside them.
struct ParticleCurve {
    std::vector<engine::Vector2> keys{{0.0f, 0.0f}, {1.0f, 1.0f}};
    float Evaluate(float t) const;
};

// The texture-sheet animation a UI graphic reads: tiles, whole sheet or one row (a given one or
// one per particle), the frame over the particle's life and how many times it runs through.
struct ParticleTextureSheet {
    bool enabled = false;
    int numTilesX = 1;
    int numTilesY = 1;
    ParticleSheetAnimation animation = ParticleSheetAnimation::WholeSheet;
    ParticleSheetRowMode rowMode = ParticleSheetRowMode::Custom;
    int rowIndex = 0;
    ParticleCurve frameOverTime;
    int cycleCount = 1;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
};

// A value picked uniformly between min and max for each particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleSettings {
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{1.0f, 1.0f};
    ParticleRange startSize{0.2f, 0.2f};
    ParticleRange startRotation{0.0f, 0.0f};  // degrees
    engine::Color startColorMin = engine::Color::White();
    engine::Color startColorMax = engine::Color::White();
    float gravity = 0.0f;  // world units per second squared, downwards
    ParticleSpace space = ParticleSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Point;
    float radius = 1.0f;
    float coneAngle = 25.0f;  // degrees from the emitter's up (y) axis
    bool colorOverLifetime = false;
    engine::Color colorAtBirth = engine::Color::White();
    engine::Color colorAtDeath = engine::Color::White();
    bool sizeOverLifetime = false;
    float sizeAtBirth = 1.0f;
    float sizeAtDeath = 1.0f;
    int sheetColumns = 1;
    int sheetRows = 1;
    ParticleTextureSheet textureSheetAnimation;
};

struct Particle {
    engine::Vector3 position;  // in the emitter's space or the world, by the settings
    engine::Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    engine::Color color = engine::Color::White();
    // Identifies the particle: no two live particles of one system share it.
    std::uint32_t randomSeed = 0;

    float StartLifetime() const { return lifetime; }
    float RemainingLifetime() const { return lifetime - age; }
};

class ParticleSystem : public Renderer {
public:
    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    // Restarts the generator with the seed.
    void SetSeed(std::uint32_t seed) { state_ = seed == 0 ? 0x9E3779B9u : seed; }
    // A source of uniform values in [0, 1); empty: the scene's source when one is set, else the
    // seeded generator.
    void SetRandomSource(std::function<double()> source) { source_ = std::move(source); }
    // The source every emitter without its own draws from (a level's presentation generator);
    // empty: each emitter's seeded generator.
    static void SetSceneRandomSource(std::function<double()> source);
    static bool HasSceneRandomSource();

    bool IsEmitting() const { return emitting_; }
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    // Starts (or restarts the cycle of) emission, on this emitter and every one below its object.
    void Play(bool withChildren = true);
    // Stops emitting; with StopEmittingAndClear the live particles go too; with withChildren
    // every emitter below its object stops the same way.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Steps the simulation by dt seconds (Update calls it with the frame's time).
    void Simulate(float dt);
    // The same, on every emitter below its object too when asked; restart false keeps the cycle.
    void Simulate(float dt, bool withChildren, bool restart = false);
    // Emits count particles now.
    void Emit(int count);
    // Emits count particles now at the position (in the simulation space), the rest as configured.
    void Emit(int count, engine::Vector3 position);
    // Copies the live particles into out (as many as fit); says how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // A particle's size and colour now, with the over-lifetime modules applied.
    float CurrentSize(const Particle& particle) const;
    engine::Color CurrentColor(const Particle& particle) const;

    // The renderer's mode, and whether it draws the particles itself (a UI graphic may draw them).
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    bool RendererEnabled() const { return rendererEnabled_; }
    void SetRendererEnabled(bool enabled) { rendererEnabled_ = enabled; }

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void BuildGeometry(Geometry& out) const override;
    engine::Bounds WorldBounds() const override;

protected:
    ProgramId DefaultProgram() const override { return ProgramId::Particle; }
    void Awake() override;
    void Update() override;

private:
    float Random();
    float Pick(ParticleRange range) { return range.min + (range.max - range.min) * Random(); }
    void Spawn();
    engine::Vector3 ToWorld(engine::Vector3 p) const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    std::uint32_t state_ = 0x9E3779B9u;
    std::function<double()> source_;
    std::uint32_t lastSeed_ = 0;
    bool rendererEnabled_ = true;
};

}  // namespace render
