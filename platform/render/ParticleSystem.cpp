/*
 * Simulates particles and turns them into camera-independent quads in the x-y plane. Update feeds
 * a time step to Simulate, which ages and moves the living, removes the expired and then emits
 * through Emit and Spawn. Play and Stop only switch emission and its clock, so living particles
 * run on unless they are cleared. BuildGeometry and WorldBounds read the particle list and bring
 * positions to world space through ToWorld.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace render {
namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// One source shared by all systems; setting an empty function sends them back to their own
// generators.
std::function<double()>& SceneSource() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void ParticleSystem::SetSceneRandomSource(std::function<double()> source) { SceneSource() = std::move(source); }

bool ParticleSystem::HasSceneRandomSource() { return static_cast<bool>(SceneSource()); }

float ParticleSystem::Random() {
    // A double just below 1 rounds to 1.0f; draws stay below 1.
    constexpr float kBelowOne = 0.99999994f;
    // The system's own source goes first, then the scene's, then the built-in generator.
    if (source_) return std::min(static_cast<float>(source_()), kBelowOne);
    if (const auto& scene = SceneSource()) return std::min(static_cast<float>(scene()), kBelowOne);
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    // A state of 0 would stay 0 for good, so the state must never be 0.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(settings_.useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    emitting_ = true;
    // Starts the emission clock afresh and forgets the fraction of a particle still owed.
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
    if (!withChildren) return;
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // Passing false keeps a child from walking its own children again.
        if (child != this) child->Play(false);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (!withChildren) return;
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (child != this) child->Stop(false, behavior);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (!withChildren) return;
    // May clear this system a second time, which does no harm.
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) child->particles_.clear();
}

// Works whether or not the system is emitting; a count of 0 or less adds nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Emit(int count, engine::Vector3 position) {
    for (int i = 0; i < count; ++i) {
        const std::size_t before = particles_.size();
        Spawn();
        // Spawn adds nothing when the system is full, and without this test an older particle
        // would be moved instead. The position replaces the converted one from Spawn, so it is in
        // the space the particles are kept in.
        if (particles_.size() > before) particles_.back().position = position;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // Spawn gives a lifetime of at least 0.001, so this does not divide by zero.
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size;
    // With 1 at birth and 0 at death, a particle of size 2 at a quarter of its life has the factor
    // 0.75 and so the size 1.5.
    if (settings_.sizeOverLifetime) size *= settings_.sizeAtBirth + (settings_.sizeAtDeath - settings_.sizeAtBirth) * life;
    return size;
}

engine::Color ParticleSystem::CurrentColor(const Particle& p) const {
    engine::Color color = p.color;
    if (settings_.colorOverLifetime) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const engine::Color over = engine::Color::Lerp(settings_.colorAtBirth, settings_.colorAtDeath, life);
        // The colour over life tints the birth colour channel by channel, alpha included, rather
        // than replacing it.
        color = {color.r * over.r, color.g * over.g, color.b * over.b, color.a * over.a};
    }
    return color;
}

void ParticleSystem::Simulate(float dt, bool withChildren, bool restart) {
    if (restart) Play(false);
    Simulate(dt);
    if (!withChildren) return;
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (child == this) continue;
        if (restart) child->Play(false);
        child->Simulate(dt);
    }
}

// Straight lines between keys, held flat outside them; the keys must be in order of rising x. With
// keys (0, 0) and (1, 10), t = 0.25 gives 2.5.
float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].x) continue;
        const engine::Vector2 a = keys[i - 1];
        const engine::Vector2 b = keys[i];
        const float span = b.x - a.x;
        return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (t - a.x) / span;
    }
    return keys.back().y;
}

void ParticleSystem::Spawn() {
    // At the limit the birth is dropped, not put off, and no random number is drawn.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Particle p;
    engine::Vector3 direction{0.0f, 1.0f, 0.0f};
    // Random numbers are used up in the order of these statements, so moving or adding a draw
    // changes what a given sequence produces.
    switch (settings_.shape) {
        case ParticleShape::Point: {
            const float a = Random() * 360.0f * kDegrees;
            direction = {std::cos(a), std::sin(a), 0.0f};
            break;
        }
        case ParticleShape::Circle: {
            const float a = Random() * 360.0f * kDegrees;
            // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            const float r = settings_.radius * std::sqrt(Random());
            direction = {std::cos(a), std::sin(a), 0.0f};
            p.position = direction * r;
            break;
        }
        case ParticleShape::Cone: {
            // The angle is measured from straight up to either side: with coneAngle 30, a draw of
            // 0.75 leans 15 degrees towards negative x.
            const float a = (Random() * 2.0f - 1.0f) * settings_.coneAngle * kDegrees;
            direction = {-std::sin(a), std::cos(a), 0.0f};
            p.position = {(Random() * 2.0f - 1.0f) * settings_.radius, 0.0f, 0.0f};
            break;
        }
    }
    p.velocity = direction * Pick(settings_.startSpeed);
    // The floor keeps age / lifetime defined wherever it is worked out.
    p.lifetime = std::max(1e-3f, Pick(settings_.startLifetime));
    p.size = Pick(settings_.startSize);
    p.rotation = Pick(settings_.startRotation);
    p.color = engine::Color::Lerp(settings_.startColorMin, settings_.startColorMax, Random());
    // Seeds count up (skipping 0) and take no draw, so that the draws of every other particle stay
    // as they were; a seed comes round again only after 2^32 births.
    if (++lastSeed_ == 0) ++lastSeed_;
    p.randomSeed = lastSeed_;
    // World-space particles are converted once, here, and then no longer follow the object; the
    // others stay local and go through ToWorld when read.
    if (settings_.space == ParticleSpace::World) {
        p.position = GetTransform().TransformPoint(p.position);
        p.velocity = GetTransform().TransformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Living particles move before new ones are born, so a newborn starts at age 0 and first moves
    // in the next step.
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position: from rest, gravity 10 and a step of 0.1 give a
        // velocity of -1 and a move of -0.1.
        p.velocity.y -= settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Removing the expired before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    const float before = cycleTime_;
    cycleTime_ += dt;
    // The loop ends at the first burst later than the clock, so bursts must be listed in order of
    // time.
    for (; nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= cycleTime_; ++nextBurst_) {
        if (settings_.bursts[nextBurst_].time >= before) Emit(settings_.bursts[nextBurst_].count);
    }
    // The fraction is carried over: at rate 10 a step of 0.25 owes 2.5, so 2 are born and 0.5
    // waits, and the next such step gives 3.
    emitDebt_ += settings_.rateOverTime * dt;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= settings_.duration) {
        if (settings_.looping) {
            // Keeps the overshoot, so a duration of 2 and a clock of 2.1 go on from 0.1; the floor
            // avoids a remainder by zero, which is not a number.
            cycleTime_ = std::fmod(cycleTime_, std::max(settings_.duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

engine::Vector3 ParticleSystem::ToWorld(engine::Vector3 p) const {
    return settings_.space == ParticleSpace::World ? p : GetTransform().TransformPoint(p);
}

void ParticleSystem::BuildGeometry(Geometry& out) const {
    // Only drawing is switched off; the simulation goes on.
    if (!rendererEnabled_) return;
    const int frames = std::max(1, settings_.sheetColumns * settings_.sheetRows);
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const engine::Color color = CurrentColor(p);
        const float size = CurrentSize(p);
        const float half = size * 0.5f;
        // Cosine and sine already carry the half size, so the corners below are the square's
        // corners turned about its centre. Only the centre passes through ToWorld, so the object's
        // scale and rotation do not change the quad itself.
        const float c = std::cos(p.rotation * kDegrees) * half;
        const float s = std::sin(p.rotation * kDegrees) * half;
        const engine::Vector3 centre = ToWorld(p.position);
        const engine::Vector3 corners[4] = {centre + engine::Vector3{-c + s, -s - c, 0.0f},
                                            centre + engine::Vector3{c + s, s - c, 0.0f},
                                            centre + engine::Vector3{c - s, s + c, 0.0f},
                                            centre + engine::Vector3{-c - s, -s + c, 0.0f}};
        // Life 1 would give one frame too many, hence the limit. On a sheet of 4 columns and 2
        // rows, life 0.7 gives frame 5: column 1, row 1, so u 0.25 to 0.5 and v 0 to 0.5.
        const int frame = std::min(frames - 1, static_cast<int>(life * static_cast<float>(frames)));
        const int columns = std::max(1, settings_.sheetColumns);
        const float w = 1.0f / static_cast<float>(columns);
        const float h = 1.0f / static_cast<float>(std::max(1, settings_.sheetRows));
        const float u0 = static_cast<float>(frame % columns) * w;
        // Sheet frames run from the top row down; v grows upwards.
        const float v1 = 1.0f - static_cast<float>(frame / columns) * h;
        out.AddQuad(corners, color, {u0, v1 - h}, {u0 + w, v1});
    }
}

engine::Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return {GetTransform().Position(), {}};
    engine::Bounds bounds{ToWorld(particles_.front().position), {}};
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        bounds.Encapsulate(ToWorld(p.position));
        largest = std::max(largest, p.size);
    }
    // The full size is used, not half, because a turned square reaches about 0.71 of its size from
    // the centre. Size changes linearly over life, so its peak is at birth or death.
    const float pad = largest * (settings_.sizeOverLifetime ? std::max(settings_.sizeAtBirth, settings_.sizeAtDeath) : 1.0f);
    bounds.extents = bounds.extents + engine::Vector3{pad, pad, pad};
    return bounds;
}

}  // namespace render
