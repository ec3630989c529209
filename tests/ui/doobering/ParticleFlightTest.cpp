// Particle flights: deaths detected from the seeds between frames, the completion in the first
// frame with nothing alive, a play that shows nothing completing the next frame, the target's
// point fed to the material, and the UI graphic's mesh (its layout, rotated corners, sheet frames)
// drawn without touching any shared random source.
#include "tests/ui/doobering/DooberFixture.hpp"

#include "platform/ui/RectTransform.hpp"
#include "platform/render/Shader.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/UiParticleFlight.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"

#include <cmath>
#include <set>

namespace doobertest {
namespace {

// Builds flights that are complete but not yet active, so each test can still change the settings,
// the scale or the render mode before the components wake.
class ParticleFlightTest : public DooberFixture {
protected:
    // An inactive object with a burst-free system, a monitor, the UI graphic and the emitter.
    engine::GameObject& MakeEmitterObject(float lifetime = 0.5f, int maxParticles = 100) {
        auto& object = scenes.CreateObject("CoinFlight");
        object.SetActive(false);
        // Minimum and maximum lifetime are the same, so particles of one emission die together
        // unless a test widens the range.
        AddFlight(object, {lifetime, lifetime}, maxParticles);
        return object;
    }
};

TEST_F(ParticleFlightTest, TenParticlesArriveOneByOneAndCompleteOnceInTheFrameAfterTheLast) {
    auto& object = MakeEmitterObject();
    auto& system = *object.GetComponent<render::ParticleSystem>();
    // Spreading the lifetimes from 0.2 to 0.6 s makes the ten deaths fall in different frames,
    // which a single shared lifetime would not show.
    system.Settings().startLifetime = {0.2f, 0.6f};
    object.SetActive(true);
    auto& targetObject = scenes.CreateObject("Counter");
    auto& target = targetObject.AddComponent<DooberTarget>();
    int arrivals = 0;
    target.onTrigger = [&] { ++arrivals; };
    auto& emitter = *object.GetComponent<DooberEmitter>();
    int extra = 0;
    int completions = 0;
    int frame = 0;
    // No frame has the number -1, so it means "never happened". The check for exactly one
    // completion keeps the frame comparisons from passing on two untouched values.
    int completionFrame = -1;
    int lastDeathFrame = -1;
    int started = 0;
    emitter.onStartDoobering = [&] { ++started; };
    // The handler counts arrivals beside the target's own trigger and notes the frame of the
    // latest one, which ends up as the frame of the last death.
    emitter.Setup(&target, [&](int) {
        ++extra;
        lastDeathFrame = frame;
    }, [&] {
        ++completions;
        completionFrame = frame;
    });
    emitter.Play(10);
    EXPECT_EQ(started, 1);
    // Read before the first frame runs, so that a drop to zero in frame 0 would be noticed too.
    int liveLastFrame = system.ParticleCount();
    int firstEmptyFrame = -1;
    // Sixty frames are one second, longer than the longest life of 0.6 s. The loop variable is the
    // outer one, because the callbacks read it.
    for (frame = 0; frame < 60; ++frame) {
        loop.RunFrame();
        // Only the step from some to none counts. Later empty frames leave the recorded number
        // alone.
        if (liveLastFrame > 0 && system.ParticleCount() == 0) firstEmptyFrame = frame;
        liveLastFrame = system.ParticleCount();
    }
    EXPECT_EQ(arrivals, 10);
    EXPECT_EQ(extra, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completionFrame, firstEmptyFrame) << "the first frame with nothing alive";
    EXPECT_EQ(completionFrame, lastDeathFrame);

    // Rewiring drops the earlier handlers; without a new completion the earlier one stays.
    emitter.Setup(&target, nullptr, nullptr);
    // The vector is the point where the particles are born, and the final false suppresses the
    // start event.
    emitter.Play(2, {5.0f, 5.0f, 0.0f}, false);
    EXPECT_EQ(started, 1) << "this play raises no start event";
    EXPECT_EQ(system.Particles().front().position.x, 5.0f);
    loop.RunFrames(60);
    // The target's trigger is still wired, so 10 + 2 arrivals make 12. The extra handler was
    // replaced by null and stays at 10, while the kept completion handler runs a second time.
    EXPECT_EQ(arrivals, 12);
    EXPECT_EQ(extra, 10);
    EXPECT_EQ(completions, 2);
}

TEST_F(ParticleFlightTest, APlayThatLeavesNothingAliveCompletesInTheNextFrame) {
    // Three ways to end up with no live particle after a play: none requested, three requested
    // with room for zero, and none requested from a system that was stopped.
    struct Case {
        const char* name;
        int count;
        int maxParticles;
        bool stopped;
    };
    for (const Case c : {Case{"no particles asked for", 0, 10, false}, Case{"a full system", 3, 0, false},
                         Case{"a stopped system", 0, 10, true}}) {
        SCOPED_TRACE(c.name);
        auto& object = MakeEmitterObject(0.5f, c.maxParticles);
        object.SetActive(true);
        auto& emitter = *object.GetComponent<DooberEmitter>();
        int completions = 0;
        // Target and arrival handler are both null here. The completion has to come without either
        // of them.
        emitter.Setup(nullptr, nullptr, [&] { ++completions; });
        if (c.stopped) {
            object.GetComponent<render::ParticleSystem>()->Stop();
        }
        emitter.Play(c.count);
        // The completion must not run inside Play itself, or a caller would be called back before
        // its own call has returned.
        EXPECT_EQ(completions, 0) << "not in the frame of the play";
        loop.RunFrame();
        EXPECT_EQ(completions, 1);
        // More empty frames follow to show that the completion is raised once and not again for
        // each frame with nothing alive.
        loop.RunFrames(5);
        EXPECT_EQ(completions, 1);
        // Each case works on its own object. The old one is removed first, so that its emitter
        // cannot take part in the next case.
        scenes.Destroy(object);
        loop.RunFrame();
    }
}

// The monitor reports the change from alive to dead, so a system that has been empty from the
// start gives it nothing to report. The particle emitted afterwards is what makes a completion
// possible.
TEST_F(ParticleFlightTest, ASystemWithNothingEverAliveNeverCompletesThroughTheMonitor) {
    auto& object = MakeEmitterObject();
    object.SetActive(true);
    auto& monitor = *object.GetComponent<ParticlesMonitor>();
    int completions = 0;
    monitor.onAllParticlesDead = [&] { ++completions; };
    // The two log lines checked at the end are written with this switch on.
    monitor.showDebug = true;
    loop.RunFrames(10);
    EXPECT_EQ(completions, 0);
    // The particle is emitted straight into the system, without the emitter. It lives 0.5 s, or 30
    // frames, so the 60 frames that follow cover its death.
    object.GetComponent<render::ParticleSystem>()->Emit(1);
    loop.RunFrames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("DIED: ", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("ALL PARTICLES DIED", engine::LogLevel::Info));
}

TEST_F(ParticleFlightTest, TheTargetsPointIsARectanglesCentreOrTheLocatorsPosition) {
    auto& object = MakeEmitterObject();
    object.SetActive(true);
    auto& graphic = *object.GetComponent<ParticleGraphicWithData>();
    auto& targetObject = scenes.CreateObject("Button");
    auto& target = targetObject.AddComponent<DooberTarget>();
    // The three coordinates differ, so a swapped axis would show up in the vector read back.
    targetObject.GetTransform().SetPosition({30.0f, 40.0f, 2.0f});
    const int id = render::Shader::PropertyToID("_TargetPos");
    DooberEmitter::SetTargetLocatorPosition(&target, &graphic);
    auto written = graphic.OwnMaterial()->Values().GetVector(id);
    // The lookup yields an optional value, which has to be present before the lines below read
    // through it.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->x, 30.0f);
    EXPECT_EQ(written->z, 2.0f);
    // The point is stored in a four-component vector whose last component stays zero.
    EXPECT_EQ(written->w, 0.0f);
    DooberEmitter::SetTargetLocatorPosition(nullptr, &graphic);
    EXPECT_EQ(graphic.OwnMaterial()->Values().GetVector(id)->x, 30.0f) << "no target: the last point stays";
}

// Follows the mesh from its counts through one particle's indices to its corner, size and age
// data. For three particles that is 1 + 4 * 3 = 13 vertices and 12 * 3 = 36 indices.
TEST_F(ParticleFlightTest, TheMeshHasAnOriginVertexAndFourVerticesAndTwelveIndicesPerParticle) {
    auto& object = MakeEmitterObject(2.0f);
    auto& system = *object.GetComponent<render::ParticleSystem>();
    system.Settings().startRotation = {90.0f, 90.0f};
    system.Settings().startSize = {10.0f, 10.0f};
    // A mode the graphic does not accept is set on purpose before activation, which has to log the
    // warning and put the mode back to billboard.
    system.renderMode = render::ParticleRenderMode::Stretch;
    // The scale of 2 makes the size in the mesh, 10 * 2 = 20, differ from the size in the
    // settings.
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    object.SetActive(true);
    EXPECT_TRUE(log.Contains(ParticleGraphicWithData::BillboardOnlyWarning, engine::LogLevel::Warning));
    EXPECT_EQ(system.renderMode, render::ParticleRenderMode::Billboard);
    auto& graphic = *object.GetComponent<ParticleGraphicWithData>();
    std::vector<::ui::UiVertex> vertices;
    std::vector<int> indices;
    for (int n : {0, 1, 3}) {
        // Without the clear, the live particles would add up to 0, 1 and 4 instead of 0, 1 and 3.
        system.Clear();
        system.Emit(n, {1.0f, 2.0f, 0.0f});
        // The same two vectors are filled each time, so the counts also show that a call replaces
        // what the previous one left.
        graphic.PopulateMesh(vertices, indices);
        EXPECT_EQ(vertices.size(), static_cast<std::size_t>(1 + 4 * n));
        EXPECT_EQ(indices.size(), static_cast<std::size_t>(12 * n));
    }
    // Vertex 0 belongs to no particle, and no index of the first quad refers to it. Particle i
    // therefore starts at vertex 1 + 4 * i.
    EXPECT_EQ(vertices[0].position.x, 0.0f);
    EXPECT_EQ(vertices[0].color.r, 0.0f);
    // The quad's two triangles, 1 2 3 and 3 4 1, are listed twice, which is why a particle has
    // twelve indices and not six.
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 12),
              (std::vector<int>{1, 2, 3, 3, 4, 1, 1, 2, 3, 3, 4, 1}));
    // The unturned corners are (0,0), (0,1), (1,1) and (1,0). At 90 degrees the cosine is 0 and
    // the sine 1, so (x, y) becomes (y, -x); the third corner (1,1), for example, becomes (1,-1).
    const std::vector<engine::Vector2> rotated = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}};
    for (int k = 0; k < 4; ++k) {
        const auto& v = vertices[static_cast<std::size_t>(1 + k)];
        EXPECT_NEAR(v.uv[1].x, rotated[static_cast<std::size_t>(k)].x, 1e-5f) << "vertex " << k;
        EXPECT_NEAR(v.uv[1].y, rotated[static_cast<std::size_t>(k)].y, 1e-5f) << "vertex " << k;
        // The four vertices coincide in the mesh. The quad gets its extent later, from the corner
        // in uv[1] and the size in uv[2].
        EXPECT_EQ(v.position.x, 1.0f) << "every vertex at the particle's centre";
        EXPECT_EQ(v.uv[2].y, 20.0f) << "size times the horizontal world scale";
        EXPECT_EQ(v.uv[2].x, 0.0f) << "just born";
    }
    // The lifetime is 2 s, so after 0.5 s the age stored in uv[2].x is 0.5 / 2 = 0.25.
    system.Simulate(0.5f);
    graphic.PopulateMesh(vertices, indices);
    EXPECT_NEAR(vertices[1].uv[2].x, 0.25f, 1e-5f) << "a quarter of its life";
}

// The sheet has 4 * 2 = 8 frames, counted from the top left, while v grows upwards. Half way gives
// frame 0.5 * 8 = 4, the first tile of the lower row, so u runs from 0 to 0.25 and v from 0 to
// 0.5.
TEST_F(ParticleFlightTest, SheetFramesFollowTheFrameCurve) {
    render::ParticleTextureSheet sheet;
    sheet.enabled = true;
    sheet.numTilesX = 4;
    sheet.numTilesY = 2;
    struct Case {
        const char* name;
        render::ParticleSheetAnimation animation;
        int rowIndex;
        float timeAlive;  // of a 1 s life
        int cycles;
        SheetCorners expected;
    };
    // Just before death, 0.99 * 8 = 7.92 rounds down to frame 7, the lower right tile. With two
    // cycles, 0.5 * 2 = 1 full cycle has passed and frame 0 returns. In a single row of four, 0.75
    // * 4 = 3 picks the last column.
    const std::vector<Case> cases = {
        {"whole sheet, half way: frame 4", render::ParticleSheetAnimation::WholeSheet, 0, 0.5f, 1, {0.0f, 0.0f, 0.25f, 0.5f}},
        {"whole sheet, at birth: frame 0", render::ParticleSheetAnimation::WholeSheet, 0, 0.0f, 1, {0.0f, 0.5f, 0.25f, 1.0f}},
        {"whole sheet, just before death: the last frame", render::ParticleSheetAnimation::WholeSheet, 0, 0.99f, 1,
         {0.75f, 0.0f, 1.0f, 0.5f}},
        {"two cycles: the second cycle's start", render::ParticleSheetAnimation::WholeSheet, 0, 0.5f, 2,
         {0.0f, 0.5f, 0.25f, 1.0f}},
        {"row 1, three quarters", render::ParticleSheetAnimation::SingleRow, 1, 0.75f, 1, {0.75f, 0.0f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.animation = c.animation;
        sheet.rowIndex = c.rowIndex;
        sheet.cycleCount = c.cycles;
        // The second argument is the lifetime. At 1 s, the time alive is the same number as the
        // share of life already spent.
        const SheetCorners got = TextureSheetCorners(sheet, 1.0f, c.timeAlive, 7);
        EXPECT_NEAR(got.uMin, c.expected.uMin, 1e-6f);
        EXPECT_NEAR(got.vMin, c.expected.vMin, 1e-6f);
        EXPECT_NEAR(got.uMax, c.expected.uMax, 1e-6f);
        EXPECT_NEAR(got.vMax, c.expected.vMax, 1e-6f);
    }
    // With the sheet switched off, the tile counts are ignored and the corners span the whole
    // texture.
    sheet.enabled = false;
    const SheetCorners whole = TextureSheetCorners(sheet, 1.0f, 0.5f, 7);
    EXPECT_EQ(whole.uMax, 1.0f);
    EXPECT_EQ(whole.vMin, 0.0f);
}

// The row has to come from the particle's own seed. It then stays the same at each age, and
// drawing a mesh cannot shift the random sequence that other code reads.
TEST_F(ParticleFlightTest, ARandomRowStaysWithItsParticleAndDrawsNothingFromTheSharedSource) {
    render::ParticleTextureSheet sheet;
    sheet.enabled = true;
    sheet.numTilesX = 2;
    sheet.numTilesY = 4;
    sheet.animation = render::ParticleSheetAnimation::SingleRow;
    sheet.rowMode = render::ParticleSheetRowMode::Random;
    // With four rows, the lower v edge identifies the row, so counting distinct edges counts the
    // rows in use.
    std::set<float> rows;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const SheetCorners early = TextureSheetCorners(sheet, 1.0f, 0.1f, seed);
        const SheetCorners late = TextureSheetCorners(sheet, 1.0f, 0.9f, seed);
        // Both ages are asked with the same seed, so only a row that depends on the age could make
        // them differ.
        EXPECT_EQ(early.vMin, late.vMin) << "seed " << seed << " keeps its row";
        rows.insert(early.vMin);
    }
    EXPECT_GT(rows.size(), 1u) << "rows differ between particles";

    // The same emissions and draws from the shared source, with and without drawing the UI mesh.
    auto draws = [this](bool drawMesh) {
        // The fixed seed gives both runs the same sequence, so a difference afterwards can only
        // come from how many values were taken.
        kq::lib::SubtractiveRandom shared(1234);
        // The source refers to a local variable, so it has to be removed again before this
        // function returns.
        render::ParticleSystem::SetSceneRandomSource([&shared] { return shared.NextDouble(); });
        auto& object = MakeEmitterObject(1.0f);
        auto& system = *object.GetComponent<render::ParticleSystem>();
        system.Settings().textureSheetAnimation.enabled = true;
        system.Settings().textureSheetAnimation.numTilesY = 4;
        system.Settings().textureSheetAnimation.animation = render::ParticleSheetAnimation::SingleRow;
        system.Settings().textureSheetAnimation.rowMode = render::ParticleSheetRowMode::Random;
        object.SetActive(true);
        // The emission may take values from the shared source. It is identical in both runs, so it
        // does not affect the comparison.
        system.Emit(8);
        std::vector<::ui::UiVertex> vertices;
        std::vector<int> indices;
        if (drawMesh) {
            // The mesh is built several times, so even a single draw per build would move the
            // sequence.
            for (int i = 0; i < 5; ++i) object.GetComponent<ParticleGraphicWithData>()->PopulateMesh(vertices, indices);
        }
        std::vector<double> after;
        // The next five values show where the sequence stands. One extra draw earlier would shift
        // them all.
        for (int i = 0; i < 5; ++i) after.push_back(shared.NextDouble());
        render::ParticleSystem::SetSceneRandomSource({});
        scenes.Destroy(object);
        loop.RunFrame();
        return after;
    };
    EXPECT_EQ(draws(true), draws(false));
}

// Seven particles are added every 5 frames and live 0.3 s, or 18 frames. Several generations
// overlap, then, yet stay well below the limit of 50.
TEST_F(ParticleFlightTest, LiveParticlesNeverShareASeed) {
    auto& object = MakeEmitterObject(0.3f, 50);
    object.SetActive(true);
    auto& system = *object.GetComponent<render::ParticleSystem>();
    std::vector<render::Particle> buffer(50);
    for (int round = 0; round < 10; ++round) {
        system.Emit(7);
        loop.RunFrames(5);
        const int alive = system.GetParticles(buffer);
        std::set<std::uint32_t> seeds;
        for (int i = 0; i < alive; ++i) seeds.insert(buffer[static_cast<std::size_t>(i)].randomSeed);
        // A set drops duplicates, so its size equals the number of live particles only if no two
        // share a seed.
        EXPECT_EQ(seeds.size(), static_cast<std::size_t>(alive));
        // Zero must not occur as the seed of a live particle.
        EXPECT_FALSE(seeds.contains(0u));
    }
}

// A particle's drawn quad: its size around the point between its birth position and the target,
// eased in by its age, its corners turned by its rotation.
TEST_F(ParticleFlightTest, TheFlightProgramDrawsEachQuadAroundThePointOnItsWayToTheTarget) {
    // Builds by hand the vertex layout that the graphic produces for one particle: an unused
    // origin vertex, then four vertices at the birth position with the turned corner in uv[1], and
    // age and size in uv[2].
    auto quad = [](float age, float rotation) {
        std::vector<::ui::UiVertex> vertices(5);
        const float c = std::cos(rotation * 3.14159265f / 180.0f);
        const float s = std::sin(rotation * 3.14159265f / 180.0f);
        const engine::Vector2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        for (int k = 0; k < 4; ++k) {
            auto& v = vertices[static_cast<std::size_t>(1 + k)];
            v.position = {10.0f, 0.0f, 0.0f};
            // This has to turn the corners the same way as the graphic's mesh does. At 90 degrees
            // it yields the corner list expected in the mesh test above.
            v.uv[1] = {corners[k].x * c + corners[k].y * s, corners[k].y * c - corners[k].x * s};
            v.uv[2] = {age, 4.0f};
        }
        // The vertices are changed in place. Birth is at x = 10 and the target at x = 110, so
        // progress is easy to read as a share of 100.
        UiParticleFlight::Apply(vertices, {110.0f, 0.0f, 0.0f});
        return vertices;
    };
    struct Case {
        float age;
        float rotation;
        float centreX;
    };
    // At half its life the particle has covered a quarter of the way, 10 + 0.25 * 100 = 35, and at
    // the end it is at 110. The rotated case has the same centre, because turning must not move
    // the quad.
    for (const Case c : {Case{0.0f, 0.0f, 10.0f}, Case{0.5f, 0.0f, 35.0f}, Case{1.0f, 0.0f, 110.0f}, Case{0.5f, 90.0f, 35.0f}}) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << ", rotation " << c.rotation);
        const auto v = quad(c.age, c.rotation);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, sumX = 0.0f;
        for (int k = 1; k <= 4; ++k) {
            minX = std::min(minX, v[static_cast<std::size_t>(k)].position.x);
            maxX = std::max(maxX, v[static_cast<std::size_t>(k)].position.x);
            minY = std::min(minY, v[static_cast<std::size_t>(k)].position.y);
            maxY = std::max(maxY, v[static_cast<std::size_t>(k)].position.y);
            sumX += v[static_cast<std::size_t>(k)].position.x;
        }
        // The mean of the four corners is the centre of the quad, whatever its rotation.
        EXPECT_NEAR(sumX / 4.0f, c.centreX, 1e-4f);
        // Width and height stay at the size of 4, at each age and also after a quarter turn.
        EXPECT_NEAR(maxX - minX, 4.0f, 1e-4f);
        EXPECT_NEAR(maxY - minY, 4.0f, 1e-4f);
    }
    // Turned a quarter: vertex 1's corner (upper left unturned) lies on the right.
    const auto turned = quad(0.0f, 90.0f);
    // Corner k is stored at index 1 + k, so index 2 is the corner (0,1). The size of 4 reaches 2
    // each way from the centre (10, 0), which puts the turned corner at (12, 2).
    EXPECT_NEAR(turned[2].position.x, 12.0f, 1e-4f);
    EXPECT_NEAR(turned[2].position.y, 2.0f, 1e-4f);
}

// Runs the whole path at once: the system's particles become a mesh, the target's point is read
// from the material, and Fill hands out vertices already moved along the flight.
TEST_F(ParticleFlightTest, TheGraphicDrawsItsMeshThroughTheFlightTowardsTheTarget) {
    auto& object = MakeEmitterObject(1.0f);
    object.GetComponent<render::ParticleSystem>()->Settings().startSize = {6.0f, 6.0f};
    object.SetActive(true);
    auto& graphic = *object.GetComponent<ParticleGraphicWithData>();
    auto& target = scenes.CreateObject("Counter").AddComponent<DooberTarget>();
    target.GetGameObject().GetTransform().SetPosition({200.0f, 0.0f, 0.0f});
    // The target's point has to be in the material before Fill, since the flight is applied there.
    DooberEmitter::SetTargetLocatorPosition(&target, &graphic);
    auto& system = *object.GetComponent<render::ParticleSystem>();
    system.Emit(2, {0.0f, 0.0f, 0.0f});
    system.Simulate(0.5f);
    ::ui::GeometryList geometries;
    graphic.Fill(geometries, {});
    ASSERT_EQ(geometries.Count(), 1u);
    const auto& g = geometries[0];
    // Two particles give 1 + 4 * 2 = 9 vertices and 12 * 2 = 24 indices in a single geometry.
    EXPECT_EQ(g.vertices.size(), 9u);
    EXPECT_EQ(g.indices.size(), 24u);
    float sumX = 0.0f;
    for (int k = 1; k <= 4; ++k) sumX += g.vertices[static_cast<std::size_t>(k)].position.x;
    // Birth is at x = 0, so the expected centre is 200 * 0.25 = 50.
    EXPECT_NEAR(sumX / 4.0f, 200.0f * UiParticleFlight::Progress(0.5f), 1e-3f) << "a quarter of the way at half its life";
}

// The art tools' flight check: the emitter on one object flies to the target on another, with
// only the target's own arrivals (no extra callbacks); objects without their parts play nothing.
TEST_F(ParticleFlightTest, PlayingAnEmitterByItsObjectsFliesToTheTargetObjectsTarget) {
    auto& object = MakeEmitterObject(0.2f);
    auto& system = *object.GetComponent<render::ParticleSystem>();
    // PlayDooberEmitter is given no particle count, so the three particles come from this burst at
    // time 0.
    system.Settings().bursts = {{0.0f, 3}};
    object.SetActive(true);
    auto& targetObject = scenes.CreateObject("Counter");
    auto& target = targetObject.AddComponent<DooberTarget>();
    int arrivals = 0;
    target.onTrigger = [&] { ++arrivals; };
    auto& emitter = *object.GetComponent<DooberEmitter>();
    int started = 0;
    emitter.onStartDoobering = [&] { ++started; };

    auto& bare = scenes.CreateObject("Bare");
    // The bare object has neither part, so it can stand in for the emitter's object as well as for
    // the target's.
    EXPECT_FALSE(PlayDooberEmitter(bare, targetObject)) << "no emitter";
    EXPECT_FALSE(PlayDooberEmitter(object, bare)) << "no target";
    // Both refusals must come before anything has begun: the system is not playing and no start
    // event was raised.
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(started, 0);

    ASSERT_TRUE(PlayDooberEmitter(object, targetObject));
    EXPECT_EQ(emitter.dooberTarget, &target);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(system.IsPlaying());
    // The particles live 0.2 s, or 12 frames, so one second is ample for all three to arrive.
    loop.RunFrames(60);
    EXPECT_EQ(arrivals, 3);
}

}  // namespace
}  // namespace doobertest
