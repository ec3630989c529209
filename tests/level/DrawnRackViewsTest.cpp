#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "board/components/tags/HiddenBubbleTag.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/headless/ParticleSystem.hpp"
#include "level/headless/SpriteRenderer.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/EntityViewSpawnGrulkPowerAddedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "presentation/scene/RackViewManager.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/LevelFixture.hpp"
#include "tests/level/WonSequenceConfigs.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace s = kq::lib::bubbleshooter::signals;
namespace tags = kq::lib::rack::components::tags;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using kq::lib::rack::RackAnchors;
using kq::lib::rack::RackViewManager;

// Keeps the tag set of each call, so a test can check both which tags were asked for and how often
// pools were made.
class RecordingPools final : public bs::IVfxPoolsCreator {
public:
    void CreatePools(const std::unordered_set<std::type_index>& usedEntityTags) override { calls.push_back(usedEntityTags); }
    std::vector<std::unordered_set<std::type_index>> calls;
};

// Stores the effect data instead of moving anything, so a test can read where the push started.
class RecordingPush final : public bs::IRackPushEffect {
public:
    void DoRackPush(const s::VFXDataModel& data) override { pushes.push_back(data); }
    std::vector<s::VFXDataModel> pushes;
};

// Rack-end templates: "RackEnd" has a sprite on a child and a particle emitter with a child emitter;
// every instance records its parent.
class RackEndTemplates final : public bs::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion,
                                    engine::Transform* parent) override {
        // Null for other names lets a test ask for a template that does not exist.
        if (name != "RackEnd") return nullptr;
        auto& object = engine::SceneManager::Current()->CreateObject(name);
        object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetPosition(position + Vector3{3.0f, 3.0f, 0.0f});  // the template's own offset
        auto& glow = engine::SceneManager::Current()->CreateObject("Glow");
        glow.GetTransform().SetParent(&object.GetTransform(), false);
        // Red is a value other than 0 or 1, so the fade test can tell that the colour is kept
        // while the alpha drops.
        glow.AddComponent<bs::SpriteRenderer>().SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        object.AddComponent<bs::ParticleSystem>();
        auto& sparks = engine::SceneManager::Current()->CreateObject("Sparks");
        sparks.GetTransform().SetParent(&object.GetTransform(), false);
        sparks.AddComponent<bs::ParticleSystem>();
        return &object;
    }
};

// Returns a value so that it can initialise a member of DrawnRack and thus run before the board
// and the rack are built. The layers are registered again from a cleared cache because the border
// checks look up their index.
bool Declare(di::SignalBus& project, di::SignalBus& level) {
    kq::lib::utils::LayerUtils::ClearCache();
    kq::lib::utils::LayerUtils::RegisterProjectLayers();
    project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
    project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
    level.DeclareSignal<s::EntityViewSpawnGrulkPowerAddedSignal>();
    return true;
}

// One level scene with a drawn rack over a board of `rows` rows.
struct DrawnRack {
    // Initialize runs in the body, when every member exists. CreateRackViews is left to the test,
    // which can first put bubbles on the board.
    explicit DrawnRack(int rows = 6, bs::BubbleShooterConfiguration c = leveltest::Configuration()) : board(rows, c) {
        rack.Initialize();
    }

    // The members are built in the order written: the scene and buses first, then the signal
    // declarations, the board and the recorders, and the rack last because it refers to them. They
    // are destroyed in reverse, so the rack goes first.
    headlesstest::HeadlessLevel level;
    bool declared = Declare(level.project, level.bus);
    leveltest::Board board;
    bs::BareEntityViewManager views{level.scenes};
    RackEndTemplates templates;
    RecordingPools pools;
    RecordingPush push;
    leveltest::NoAssets assets;
    kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        bs::RegisterPresentationConfigurations(r);
        return r;
    }();
    leveltest::WonConfigs configs{assets, level.project, classes};
    // The rack-end graphics fade in 0.5 s.
    bool fades = [this] {
        // Set by a member above the rack, so the value is in place when the rack is constructed.
        configs.won.rackEndFadeDuration = 0.5f;
        return true;
    }();
    RackViewManager rack{level.bus,     &push,       configs, board.configuration, templates, views, &pools, board.grid,
                         level.scenes};
};

// The path and the hit position are given separately so that a test can make them disagree and see
// which one is used.
s::BubbleHitRackSignal Hit(std::vector<Vector3> waypoints, Vector3 hitPosition) {
    s::BubbleHitRackSignal hit;
    *hit.Model.Waypoints = std::move(waypoints);
    hit.HitPosition = hitPosition;
    return hit;
}

// The bottom, top, left and right edges of a border box in world units.
struct Edges {
    float bottom, top, left, right;
};
// Takes the object's position as the centre of the box and ignores any collider offset or scale.
// The collider is dereferenced unchecked, so callers assert that it exists first. A 0.25 wide box
// at x = -2.625 gives left -2.75 and right -2.5.
Edges EdgesOf(const engine::GameObject& border) {
    const Vector3 at = border.GetTransform().Position();
    const Vector2 size = border.GetComponent<physics2d::BoxCollider2D>()->Size();
    return {at.y - size.y / 2, at.y + size.y / 2, at.x - size.x / 2, at.x + size.x / 2};
}

// The expected values are written out as numbers, not computed, so the test does not repeat the
// formula it checks.
struct GridCase {
    const char* name;
    int columns;
    int rows;  // rows of the grid
    int rowsOnScreen;
    Vector2 cell;
    float fieldHeight;
    float width, height;  // expected rack size
    Vector3 position;     // expected cell (0, 0)
};

// Width is columns times cell width. Height is 0.75 of the cell height times one less than the
// larger of the two row counts: 4 rows with 6 on screen give 0.75 * 5 = 3.75, and 14 rows with 10
// on screen give 0.75 * 13 = 9.75. Cell (0, 0) is half a cell inside the left edge of a rack
// centred on x = 0, so 5 columns put it at -2.
TEST(DrawnRackViews, SizePositionAndBordersFollowTheGridOverGridSizes) {
    const GridCase cases[] = {
        // fewer rows than on screen: the height counts the rows on screen
        {"short board", 5, 4, 6, {1.0f, 1.0f}, 10.0f, 5.0f, 3.75f, {-2.0f, 8.75f, 0.0f}},
        {"board of the screen's rows", 5, 6, 6, {1.0f, 1.0f}, 10.0f, 5.0f, 3.75f, {-2.0f, 8.75f, 0.0f}},
        {"tall board", 11, 14, 10, {1.0f, 1.0f}, 20.0f, 11.0f, 9.75f, {-5.0f, 21.75f, 0.0f}},
        {"wide cells", 8, 10, 10, {2.0f, 1.5f}, 20.0f, 16.0f, 10.125f, {-7.0f, 18.125f, 0.0f}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto configuration = leveltest::Configuration(c.columns);
        configuration.rowsOnScreen = c.rowsOnScreen;
        configuration.hexCellSize = c.cell;
        // The field is as many units wide as there are columns, even for cells 2 wide. The
        // expected rack width of 16 for 8 such columns therefore comes from the cells, not the
        // field.
        configuration.gameplayFieldSize = {static_cast<float>(c.columns), c.fieldHeight};
        DrawnRack drawn(c.rows, configuration);
        drawn.board.Put({0, 0});
        drawn.rack.CreateRackViews();

        EXPECT_FLOAT_EQ(drawn.rack.RackWidth(), c.width);
        EXPECT_FLOAT_EQ(drawn.rack.RackHeight(), c.height);
        EXPECT_EQ(RackViewManager::RackPosition(), c.position);
        ASSERT_NE(drawn.rack.Transform(), nullptr);
        EXPECT_EQ(drawn.rack.Transform()->GetGameObject().Name(), "Rack");
        EXPECT_EQ(drawn.rack.Transform()->Position(), c.position);
        // The lowest row of the rack sits rowsOnScreen rows below the top of the field, whatever the board.
        const float w = c.cell.x, h = c.cell.y;
        // For the tall board 21.75 - 9.75 = 12, and 20 - 7.5 - 0.5 = 12. Extra rows thus push the
        // top of the rack up, here above the field's own height of 20, and leave the lowest row
        // where it was.
        EXPECT_FLOAT_EQ(c.position.y - c.height, c.fieldHeight - 0.75f * h * static_cast<float>(c.rowsOnScreen) - h / 2);

        const engine::GameObject* borders[] = {drawn.rack.ColliderTop(), drawn.rack.ColliderLeft(), drawn.rack.ColliderRight()};
        const char* names[] = {"ColliderTop", "ColliderLeft", "ColliderRight"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(borders[i], nullptr);
            EXPECT_EQ(borders[i]->Name(), names[i]);
            EXPECT_EQ(borders[i]->Layer(), kq::lib::utils::LayerUtils::IndexOf(kq::lib::utils::LayerUtils::Layers::Borders));
            EXPECT_EQ(borders[i]->GetTransform().Parent(), drawn.rack.Transform());
            // EdgesOf dereferences this collider below, so a missing one has to stop the test
            // here.
            ASSERT_NE(borders[i]->GetComponent<physics2d::BoxCollider2D>(), nullptr);
        }
        const Edges top = EdgesOf(*borders[0]);
        const Edges left = EdgesOf(*borders[1]);
        const Edges right = EdgesOf(*borders[2]);
        // The ceiling: 0.25 thick, centred half a cell above row 0, the rack plus 0.25 on each side.
        EXPECT_FLOAT_EQ((top.bottom + top.top) / 2, c.position.y + h / 2);
        EXPECT_FLOAT_EQ(top.top - top.bottom, 0.25f);
        // The extra 0.25 on each side covers the tops of the walls, leaving no gap at the corners.
        // For the short board the ceiling runs from x = -2.75 to 2.75 and from y = 9.125 to 9.375.
        EXPECT_FLOAT_EQ(top.left, c.position.x - w / 2 - 0.25f);
        EXPECT_FLOAT_EQ(top.right, c.position.x - w / 2 + c.width + 0.25f);
        // The walls: 0.25 wide, inner faces on the outer edges of the first and last column, from half a
        // cell above row 0 down to world height h/2.
        EXPECT_FLOAT_EQ(left.right, c.position.x - w / 2);
        // For the short board the left wall runs from x = -2.75 to -2.5 and the right one from 2.5
        // to 2.75, both from y = 9.25 down to 0.5.
        EXPECT_FLOAT_EQ(left.right - left.left, 0.25f);
        EXPECT_FLOAT_EQ(right.left, c.position.x - w / 2 + c.width);
        EXPECT_FLOAT_EQ(right.right - right.left, 0.25f);
        for (const Edges& wall : {left, right}) {
            EXPECT_FLOAT_EQ(wall.top, c.position.y + h / 2);
            // The bottom is recomputed from a centre and half a height, so a small rounding error
            // is allowed.
            EXPECT_NEAR(wall.bottom, h / 2, 1e-5f);
        }
    }
}

// The scene's border objects and the colliders used for shot casts are separate sets of boxes.
// They must agree, or a shot would bounce somewhere other than at the drawn border.
TEST(DrawnRackViews, TheBordersMatchTheShotCastColliders) {
    DrawnRack drawn(9);
    drawn.board.Put({0, 0});
    drawn.rack.CreateRackViews();
    // Done after the rack is built, so that the comparison is made with the rack's final
    // placement.
    drawn.board.colliders.Synchronise();
    const engine::GameObject* borders[] = {drawn.rack.ColliderTop(), drawn.rack.ColliderLeft(), drawn.rack.ColliderRight()};
    for (const engine::GameObject* border : borders) {
        SCOPED_TRACE(border->Name());
        // Both sides use the same names, ColliderTop, ColliderLeft and ColliderRight, which is
        // what pairs them here.
        const auto id = drawn.board.colliders.Border(border->Name());
        ASSERT_TRUE(id.has_value());
        const physics2d::Shape* shape = drawn.board.colliders.World().GetShape(*id);
        ASSERT_NE(shape, nullptr);
        // std::get throws when the shape is not a box, which fails the test.
        const auto box = std::get<physics2d::Box>(*shape);
        EXPECT_NEAR(box.center.x, border->GetTransform().Position().x, 1e-5f);
        EXPECT_NEAR(box.center.y, border->GetTransform().Position().y, 1e-5f);
        EXPECT_EQ(box.size, border->GetComponent<physics2d::BoxCollider2D>()->Size());
    }
}

TEST(DrawnRackViews, OneViewPerEntityInGridOrderUnderTheRootAtItsCellAndPoolsForTheTagsOnTheBoard) {
    DrawnRack drawn;
    EXPECT_EQ(drawn.rack.Transform(), nullptr) << "no root before the rack is built";
    auto hidden = std::make_shared<kq::lib::rack::HexCellEntity>();
    hidden->AddComponent<tags::HiddenBubbleTag>();
    // Put in an order that differs from the grid's, so that the names collected below show the
    // grid's order: row 0 by column, then row 1.
    const std::vector<Vector2Int> cells = {{3, 1}, {0, 0}, {2, 0}};
    drawn.board.Put(cells[0]);
    drawn.board.Put(cells[1]);
    drawn.board.Put(cells[2], hidden);
    drawn.rack.CreateRackViews();

    // One call for the whole board, not one per bubble. Three bubbles give a set of only two tags,
    // since a set holds each type once.
    ASSERT_EQ(drawn.pools.calls.size(), 1u);
    EXPECT_EQ(drawn.pools.calls[0],
              (std::unordered_set<std::type_index>{typeid(tags::ColoredBubbleTag), typeid(tags::HiddenBubbleTag)}));
    std::vector<std::string> made;
    for (const auto& entity : drawn.board.grid.GetAllEntities()) {
        engine::Transform* view = drawn.views.GetView(entity);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Parent(), drawn.rack.Transform());
        EXPECT_EQ(view->Position(), drawn.board.grid.ConvertOffsetToWorldCoordinates(entity->OffsetPosition()));
        made.push_back(view->GetGameObject().Name());
    }
    EXPECT_EQ(made, (std::vector<std::string>{"Entity_(0, 0)", "Entity_(2, 0)", "Entity_(3, 1)"}));
    // A view made later (a character power's bubble) goes under the root too.
    const auto later = drawn.board.Put({1, 2});
    // A single view can be added after the rack is built. It needs an entity that is already on
    // the board, because its position comes from the entity's cell.
    engine::Transform& view = drawn.rack.CreateEntityView(later);
    EXPECT_EQ(view.Parent(), drawn.rack.Transform());
    EXPECT_EQ(view.Position(), drawn.board.grid.ConvertOffsetToWorldCoordinates({1, 2}));
}

// The anchors are static, so they outlive a level scene. The position changes when the next rack
// is built, but the last impact stays until a shot ends in the new level.
TEST(DrawnRackViews, TwoLevelsInOneRunKeepTheAnchorsOfTheFirstUntilTheSecondSetsThem) {
    // Clears whatever impact an earlier test may have left in the process.
    RackAnchors::LastRackImpact = {};
    Vector3 firstPosition;
    {
        DrawnRack first(6);
        first.board.Put({0, 0});
        first.rack.CreateRackViews();
        firstPosition = RackViewManager::RackPosition();
        first.level.bus.Fire(Hit({{0.0f, 0.5f, 1.0f}, {-2.0f, 7.25f, 0.0f}}, {9.0f, 9.0f, 9.0f}));
        EXPECT_EQ(RackViewManager::LastRackImpact(), (Vector3{-2.0f, 7.25f, 0.0f})) << "the last waypoint, not HitPosition";
    }
    // The anchors are the process's: a new level scene starts with the first level's values.
    DrawnRack second(12);
    second.board.Put({0, 0});
    RackAnchors::RackPosition = firstPosition;  // the fixture's board places itself; the scene has not yet
    EXPECT_EQ(second.board.grid.ConvertOffsetToWorldCoordinates({0, 0}), firstPosition);
    EXPECT_EQ(RackViewManager::LastRackImpact(), (Vector3{-2.0f, 7.25f, 0.0f}));
    second.rack.CreateRackViews();
    // Twelve rows with 6 on screen put cell (0, 0) 0.75 * 6 = 4.5 units higher than six rows do,
    // so the two positions cannot coincide.
    EXPECT_NE(RackViewManager::RackPosition(), firstPosition);
    // The grid converts cells through the same anchor, so it follows the new position without
    // being told.
    EXPECT_EQ(second.board.grid.ConvertOffsetToWorldCoordinates({0, 0}), RackViewManager::RackPosition());
    EXPECT_EQ(RackViewManager::LastRackImpact(), (Vector3{-2.0f, 7.25f, 0.0f})) << "kept until the first shot ends";
    second.level.bus.Fire(Hit({{0.0f, 0.5f, 1.0f}, {1.0f, 12.0f, 0.0f}}, {}));
    EXPECT_EQ(RackViewManager::LastRackImpact(), (Vector3{1.0f, 12.0f, 0.0f}));
    RackAnchors::LastRackImpact = {};
}

// The board is empty here: the reaction to a shot does not depend on any bubble view.
TEST(DrawnRackViews, AShotEndSetsTheImpactAndPushesTheRackFromTheLastWaypoint) {
    DrawnRack drawn;
    drawn.rack.CreateRackViews();
    const Vector3 before = {4.0f, 4.0f, 0.0f};
    // A position that no shot below uses, so an unwanted write by the ignored signal would show.
    RackAnchors::LastRackImpact = before;
    drawn.level.bus.Fire(Hit({}, {1.0f, 1.0f, 0.0f}));  // no path: ignored
    EXPECT_EQ(RackViewManager::LastRackImpact(), before);
    EXPECT_TRUE(drawn.push.pushes.empty());

    // The hit position is close to the last waypoint but not equal to it, so the exact comparisons
    // below show which one is used for both the anchor and the push.
    drawn.level.bus.Fire(Hit({{0.0f, 0.0f, 1.0f}, {-2.0f, 5.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}, {0.1f, 7.9f, 0.0f}));
    EXPECT_EQ(RackViewManager::LastRackImpact(), (Vector3{0.0f, 8.0f, 0.0f}));
    ASSERT_EQ(drawn.push.pushes.size(), 1u);
    EXPECT_EQ(drawn.push.pushes[0].Position, (Vector3{0.0f, 8.0f, 0.0f}));
    // The push carries only a position: the effect type stays None and no entity is attached, so
    // an implementation of IRackPushEffect must not rely on either.
    EXPECT_EQ(drawn.push.pushes[0].VfxType, s::VFXType::None);
    EXPECT_EQ(drawn.push.pushes[0].Entity, nullptr);
    RackAnchors::LastRackImpact = {};
}

// CreateRackViews is never called, so the relay from the spawn signal to the announcements already
// works after Initialize.
TEST(DrawnRackViews, ACharacterPowerSpawnAnnouncesEachNewBubbleInOrder) {
    DrawnRack drawn;
    std::vector<kq::lib::rack::HexCellEntityPtr> announced;
    // The address of the vector only identifies the subscriber; the lambda does the recording.
    drawn.level.bus.Subscribe<s::EntityViewSpawnGrulkPowerAddedSignal>(
        &announced, [&announced](const s::EntityViewSpawnGrulkPowerAddedSignal& a) { announced.push_back(a.Entity); });
    const std::vector<kq::lib::rack::HexCellEntityPtr> spawned = {leveltest::Bubble(), leveltest::Bubble(),
                                                                  leveltest::Bubble()};
    drawn.level.bus.Fire(s::GrulkPowerSpawnSignal{spawned});
    // The pointers themselves are compared, so the same entities must arrive in the same order,
    // not just three equal bubbles.
    EXPECT_EQ(announced, spawned);
    drawn.level.bus.Fire(s::GrulkPowerSpawnSignal{});
    // A signal without bubbles announces nothing, so the count stays at 3.
    EXPECT_EQ(announced.size(), 3u);
}

TEST(DrawnRackViews, TheRackEndGraphicsSitAtTheRootAndFadeAwayWhenTheLevelCompleteLabelShows) {
    DrawnRack drawn;
    drawn.rack.CreateRackViews();
    drawn.rack.CreateRackEndGfx("RackEnd");
    engine::GameObject* graphics = drawn.rack.RackEndGraphics();
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->GetTransform().Parent(), drawn.rack.Transform());
    // The template places itself 3 units right and up, so a zero local position shows that the
    // rack resets it after parenting.
    EXPECT_EQ(graphics->GetTransform().LocalPosition(), Vector3{}) << "at the root's origin whatever the template says";

    auto* sprite = graphics->GetComponentInChildren<bs::SpriteRenderer>(true);
    const auto particles = graphics->GetComponentsInChildren<bs::ParticleSystem>(true);
    // One emitter is on the object and one on its child. Both have to stop, so a search of the
    // root alone would not be enough.
    ASSERT_EQ(particles.size(), 2u);
    // Started first, since emitters that never played would pass the next check without being
    // stopped.
    for (auto* p : particles) p->Play();
    drawn.level.bus.Fire(s::LevelCompleteLabelStateEnteredSignal{});
    // Checked before a frame runs: the emitters stop on the signal itself, while the sprite takes
    // 0.5 s to fade.
    for (auto* p : particles) EXPECT_FALSE(p->IsEmitting()) << p->GetGameObject().Name();
    // Half of the fade time, so the alpha must lie strictly between 1 and 0 with the renderer
    // still on.
    drawn.level.loop.RunFrames(headlesstest::FramesFor(0.25));
    EXPECT_GT(sprite->Color().a, 0.0f);
    EXPECT_LT(sprite->Color().a, 1.0f);
    EXPECT_TRUE(sprite->Enabled());
    // The other half, plus one frame of slack for the last step. At the end the alpha is exactly 0
    // and the renderer is switched off.
    drawn.level.loop.RunFrames(headlesstest::FramesFor(0.25) + 1);
    EXPECT_EQ(sprite->Color().a, 0.0f);
    EXPECT_FALSE(sprite->Enabled());
    EXPECT_EQ(sprite->Color().r, 0.2f) << "only the alpha fades";
}

TEST(DrawnRackViews, WithoutRackEndGraphicsTheFadeAndAnUnknownTemplateChangeNothing) {
    // Created before the rack, so errors logged while it is built would be counted as well.
    engine::CaptureLogSink log;
    DrawnRack drawn;
    drawn.rack.CreateRackViews();
    // An empty name means that the level has no end graphics, which is not an error. A name that
    // matches no template logs exactly one. Both leave RackEndGraphics null, and the signal fired
    // below has to cope with that.
    drawn.rack.CreateRackEndGfx("");
    EXPECT_EQ(drawn.rack.RackEndGraphics(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    drawn.rack.CreateRackEndGfx("NoSuchTemplate");
    EXPECT_EQ(drawn.rack.RackEndGraphics(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    drawn.level.bus.Fire(s::LevelCompleteLabelStateEnteredSignal{});
    drawn.level.loop.RunFrames(40);
    // No bubble was put on the board, so a fourth child could only be something left behind by the
    // failed attempts.
    EXPECT_EQ(drawn.rack.Transform()->GetGameObject().Children().size(), 3u) << "the three borders only";
}

// Cell (0, 0) must lie strictly above height zero. Field heights of 10, 1.25 and -3 put it at
// 8.75, 0 and -4.25, so only the first is built. A refused rack has no root and no borders.
TEST(DrawnRackViews, ABoardAtOrBelowWorldHeightZeroIsNotBuiltAndNamesTheValues) {
    const struct {
        const char* name;
        float fieldHeight;
        bool placed;
    } cases[] = {{"above zero", 10.0f, true}, {"at zero", 1.25f, false}, {"below zero", -3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CaptureLogSink log;
        auto configuration = leveltest::Configuration();
        configuration.gameplayFieldSize.y = c.fieldHeight;
        // 6 rows on screen, unit cells: cell (0, 0) at 3.75 + field - 4.5 - 0.5 = field - 1.25.
        const auto fault = RackAnchors::PlacementFault(configuration, 5, 6);
        EXPECT_EQ(fault.has_value(), !c.placed);
        DrawnRack drawn(6, configuration);
        drawn.board.Put({0, 0});
        // Cleared after the board is set up and just before the build, so the last check can tell
        // that a refused build did not write the anchor.
        RackAnchors::RackPosition = {};
        drawn.rack.CreateRackViews();
        EXPECT_EQ(drawn.rack.Transform() != nullptr, c.placed);
        EXPECT_EQ(drawn.rack.ColliderLeft() != nullptr, c.placed);
        if (!c.placed) {
            // One error for the whole case: the direct PlacementFault call above reports through
            // its return value and adds none to the log.
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
            const std::string text = log.Entries().back().message;
            // The cast drops the fraction toward zero, so -4.25 is searched for as "y = -4", which
            // matches the start of the printed number however many decimals follow.
            EXPECT_NE(text.find("y = " + std::to_string(static_cast<int>(c.fieldHeight - 1.25f))), std::string::npos)
                << text;
            EXPECT_NE(text.find("rows on screen 6"), std::string::npos) << text;
            EXPECT_EQ(RackAnchors::RackPosition, Vector3{}) << "the anchor is left alone";
        }
    }
}

}  // namespace
