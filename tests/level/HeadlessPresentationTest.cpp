// The headless presentation of a level: the shot's flight, the replay of the board animations, the
// celebration, the game-mode badge and the continue offer's answers, each timed and instant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.hpp"
#include "LevelFixture.hpp"
#include "board/RackAnchors.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/headless/EndLevelCelebrationController.hpp"
#include "level/headless/GameModeSwipeView.hpp"
#include "level/headless/RackAnimationsManager.hpp"
#include "level/headless/ShotFlightView.hpp"
#include "level/services/BareEntityViewManager.hpp"

namespace {

using namespace headlesstest;
using engine::Vector2Int;
using engine::Vector3;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::systems::ResolutionSystemsManager;
using namespace kq::qb::bubbleshooter;
namespace s = kq::lib::bubbleshooter::signals;

// ---- shot flight --------------------------------------------------------------------------------

struct ShotCase {
    PresentationTiming timing;
    bool targeting;  // a targeting power-up's view is removed on landing
};

// The base HeadlessLevel is built first with the case's timing, because the members below take its
// bus, scenes and presentation. The board and the views stand before the flight, which is handed
// both.
class ShotFlight : public ::testing::TestWithParam<ShotCase>, protected HeadlessLevel {
protected:
    ShotFlight() : HeadlessLevel(GetParam().timing) {
        // Each signal is copied, so the test can still read it many frames after the callback has
        // returned.
        bus.Subscribe<s::BubbleHitRackSignal>(this, [this](const s::BubbleHitRackSignal& hit) { hits.push_back(hit); });
    }
    leveltest::Board board;
    BareEntityViewManager views{scenes};
    ShotFlightView flight{bus, views, board.grid, board.configuration, presentation};
    std::vector<s::BubbleHitRackSignal> hits;
};

// The view starts at (0, 0, -1), so the first leg is sqrt(1.5² + 3² + 1²) = 3.5 units long, which
// takes 0.07 s at 50 units per second. The second leg ends at the centre of cell (2, 3), not at
// the last waypoint given.
TEST_P(ShotFlight, FliesTheWaypointsAtFiftyUnitsPerSecondToTheLandingCellsCentre) {
    const HexCellEntityPtr shot = leveltest::Bubble();
    // This component alone makes the shot a targeting one; the rest of the setup is the same for
    // each case.
    if (GetParam().targeting) shot->AddComponent<kq::lib::rack::components::TargetComponent>();
    engine::Transform& view = views.CreateView(shot);
    const Vector3 launch{0.0f, 0.0f, -1.0f};
    view.SetPosition(launch);
    auto& root = scenes.CreateObject("Rack").GetTransform();

    s::EntityViewShotSignal signal;
    signal.Entity = shot;
    signal.EntityShotModel.ShotEntity = shot;
    signal.EntityShotModel.LandingGridCoord = {2, 3};
    // The predicted last point is a contact near the cell, not its centre.
    *signal.EntityShotModel.Waypoints = {launch, {1.5f, 3.0f, 0.0f}, {0.3f, 5.9f, 0.0f}};
    signal.Parent = &root;
    const Vector3 centre = board.grid.ConvertOffsetToWorldCoordinates({2, 3});
    bus.Fire(signal);

    // Waypoints is a pointer, so a change made while the signal is handled can be read here
    // through the test's own signal.
    EXPECT_EQ(signal.EntityShotModel.Waypoints->back(), centre) << "the shared list's last point is rewritten";
    EXPECT_EQ(view.Parent(), &root);
    EXPECT_TRUE(hits.empty()) << "never inside the launch";
    // The duration has to be measured after the launch, when the last waypoint is already the
    // cell's centre. Measured before it, the second leg would end at (0.3, 5.9, 0) and the time
    // would not match the flight.
    const float duration = ShotFlightView::FlightDuration(launch, *signal.EntityShotModel.Waypoints);
    const int frames = FramesUntil([&] { return !hits.empty(); });
    if (GetParam().timing == PresentationTiming::Instant) {
        // Instant timing drops the travel time but not the frame: the hit still comes from the
        // loop, after Fire has returned.
        EXPECT_EQ(frames, 1);
    } else {
        // The waypoint list opens with the launch point itself, which adds a leg of length zero,
        // so these two legs are the whole path.
        const float length = Vector3::Distance(launch, {1.5f, 3.0f, 0.0f}) + Vector3::Distance({1.5f, 3.0f, 0.0f}, centre);
        EXPECT_FLOAT_EQ(duration, length / 50.0f);
        // A landing falls on a whole frame, so rounding may move it by one frame either way.
        EXPECT_NEAR(frames, FramesFor(duration), 1) << "lands after length / 50 s of game time";
    }
    // The extra frames give a second hit time to show up before the count is checked.
    loop.RunFrames(30);
    ASSERT_EQ(hits.size(), 1u) << "one hit per shot";
    EXPECT_EQ(hits[0].HitPosition, centre);
    EXPECT_EQ(hits[0].Model.ShotEntity, shot);
    // The impact point is also published through a static value, which is read here without going
    // through the flight or the signal.
    EXPECT_EQ(kq::lib::rack::RackAnchors::LastRackImpact, centre);
    EXPECT_EQ(flight.FlightsInProgress(), 0);
    if (GetParam().targeting) {
        EXPECT_EQ(views.GetView(shot), nullptr) << "a targeting power-up does not stay on the board";
    } else {
        // ASSERT rather than EXPECT, because the next checks go through this pointer.
        ASSERT_NE(views.GetView(shot), nullptr);
        EXPECT_EQ(views.GetView(shot)->Position(), centre);
        // The board's drawn layer, not the colliders' physics layer of the configuration.
        EXPECT_EQ(views.GetView(shot)->GetGameObject().Layer(), ShotFlightView::BoardViewLayer());
        EXPECT_NE(views.GetView(shot)->GetGameObject().Layer(), leveltest::kEntitiesLayer);
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, ShotFlight,
                         ::testing::Values(ShotCase{PresentationTiming::Timed, false},
                                           ShotCase{PresentationTiming::Instant, false},
                                           ShotCase{PresentationTiming::Timed, true}));

// ---- board animations ---------------------------------------------------------------------------

class RecordingVfx final : public IRackVfxManager {
public:
    RecordingVfx(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void ProcessSystemResolveSignal(kq::lib::registry::TypeId, const kq::lib::rack::systems::ResolvedEntities& e) override {
        log_.push_back(name_ + ":" + std::to_string(e.size()));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class BoardAnimations : public ::testing::TestWithParam<PresentationTiming>, protected HeadlessLevel {
protected:
    // The order matters here: the registry and the container are filled first, then the factory
    // gets the container, the resolution manager gets the factory, and the animations get the
    // resolution manager. The last three are therefore pointers set in this body and not plain
    // members.
    BoardAnimations() : HeadlessLevel(GetParam()) {
        kq::lib::rack::systems::RegisterRackSystems(classes);
        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(classes);
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(board.grid);
        factory = std::make_unique<kq::lib::rack::systems::ResolutionSystemFactory>(container);
        resolution = ResolutionSystemsManager::Create(*factory, kq::lib::rack::systems::ResolutionSystemsManagerConfiguration{},
                                                      classes);
        animations = std::make_unique<RackAnimationsManager>(bus, *resolution, board.grid, views, presentation, camera);
        // Both events go into one list, so a test can check their order as well as their number.
        animations->RackAnimationStarted().Add(this, [this] { events.push_back("Started"); });
        animations->RackAnimationFinished().Add(this, [this] { events.push_back("Finished"); });
        bus.Subscribe<s::DestroyViewSignal>(this, [this](const s::DestroyViewSignal& d) { destroyed.push_back(d.Entity); });
    }
    // Raises the event that a colour match would raise, without running a resolve pass, so a test
    // picks the entities itself. Reports made before a RackResolvedSignal belong to one group; the
    // signal closes the group.
    void Report(const kq::lib::rack::systems::ResolvedEntities& entities) {
        resolution->SystemResolved().Raise(kq::lib::registry::TypeIdOf<kq::lib::rack::systems::ColorMatchingSystem>(),
                                           entities);
    }
    // An entity placed and given a view, then (when popped) taken off the board, as a pass does.
    HexCellEntityPtr Entity(Vector2Int cell, bool popped) {
        // The view is made while the entity is on the board. A popped entity then loses its cell
        // but keeps its view, and the returned pointer keeps the entity itself alive.
        auto entity = board.Put(cell);
        views.CreateView(entity);
        if (popped) board.grid.ClearCoordinate(cell);
        return entity;
    }
    void Trigger() { bus.Fire(s::TriggerRackAnimationSignal{}); }

    leveltest::Board board;
    // No rig view: the camera stays where it is.
    CameraRigManager camera{board.configuration, board.grid};
    kq::lib::registry::ClassRegistry classes;
    di::Container container;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemFactory> factory;
    std::unique_ptr<ResolutionSystemsManager> resolution;
    BareEntityViewManager views{scenes};
    // Declared after the resolution manager, the views and the camera it is built with, so it is
    // destroyed before them.
    std::unique_ptr<RackAnimationsManager> animations;
    std::vector<std::string> events;
    std::vector<HexCellEntityPtr> destroyed;
};

TEST_P(BoardAnimations, NothingToReplayFinishesWithinTheTrigger) {
    // With no group waiting there is nothing to start: Finished comes without a Started, and
    // before Trigger returns.
    Trigger();
    EXPECT_EQ(events, (std::vector<std::string>{"Finished"}));
    Report({Entity({0, 0}, true)});
    bus.Fire(kq::lib::rack::signals::RackResolvedSignal{});
    Trigger();
    // Long enough for the one group to end under either timing, so the next trigger finds the
    // queue empty.
    loop.RunFrames(60);
    // Drops the events of the first two triggers, so the last check sees the third one alone.
    events.clear();
    Trigger();
    EXPECT_EQ(events, (std::vector<std::string>{"Finished"})) << "played groups are not played again";
}

// Two groups are built from three reports. The first names poppedFirst twice and also holds an
// entity still on the board, yet just one destroy signal may come from it. The second holds
// poppedSecond alone.
TEST_P(BoardAnimations, GroupsPlayInOrderAndEndTheViewsOfEntitiesLeftTheBoard) {
    const auto poppedFirst = Entity({0, 0}, true);
    const auto stays = Entity({1, 0}, false);
    const auto poppedSecond = Entity({2, 0}, true);
    Report({poppedFirst, stays});
    Report({poppedFirst});
    bus.Fire(kq::lib::rack::signals::RackResolvedSignal{});
    Report({poppedSecond});
    bus.Fire(kq::lib::rack::signals::RackResolvedSignal{});
    // Groups are counted by RackResolvedSignal and not by report: three reports, two signals, two
    // groups.
    EXPECT_EQ(animations->PendingGroups(), 2u);

    Trigger();
    EXPECT_EQ(events, (std::vector<std::string>{"Started"})) << "started within the trigger";
    const int firstEnded = FramesUntil([&] { return !destroyed.empty(); });
    EXPECT_EQ(destroyed.front(), poppedFirst) << "the first group ends first";
    EXPECT_EQ(views.GetView(poppedFirst), nullptr);
    // This entity was reported in the same group, but its cell was not cleared, so its view has to
    // outlive the group.
    EXPECT_NE(views.GetView(stays), nullptr);
    if (GetParam() == PresentationTiming::Instant) {
        EXPECT_EQ(firstEnded, 1);
        EXPECT_EQ(events, (std::vector<std::string>{"Started", "Finished"})) << "every group ends in the next frame";
    } else {
        // Timed groups run one after the other: the first ends after one group duration, while the
        // second has that same time still ahead of it.
        EXPECT_NEAR(firstEnded, FramesFor(presentation.rackAnimationGroupDuration), 1);
        EXPECT_EQ(destroyed.size(), 1u) << "the second group still plays";
        EXPECT_EQ(events.size(), 1u);
        const int lastEnded = FramesUntil([&] { return events.size() == 2; });
        // The sum counts from the trigger, so the one frame of tolerance covers both groups
        // together and rounding cannot build up from group to group.
        EXPECT_NEAR(firstEnded + lastEnded, FramesFor(2 * presentation.rackAnimationGroupDuration), 1);
    }
    EXPECT_EQ(destroyed, (std::vector<HexCellEntityPtr>{poppedFirst, poppedSecond}))
        << "one signal per entity that left the board, none for the one still on it";
    EXPECT_EQ(events, (std::vector<std::string>{"Started", "Finished"}));
    EXPECT_EQ(animations->PendingGroups(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Timings, BoardAnimations,
                         ::testing::Values(PresentationTiming::Timed, PresentationTiming::Instant));

// ---- celebration ----------------------------------------------------------------------------------

class Celebration : public ::testing::TestWithParam<PresentationTiming>, protected HeadlessLevel {
protected:
    // Signals, callbacks and the finish event all write into the same list, which makes the order
    // between these different channels checkable.
    Celebration() : HeadlessLevel(GetParam()) {
        bus.Subscribe<s::LevelCompleteLabelStateEnteredSignal>(this, [this] { steps.push_back("Label"); });
        bus.Subscribe<s::LevelResultScreenStateEnteredSignal>(this, [this] { steps.push_back("Result"); });
        celebration.OnFinish().Add(this, [this] { steps.push_back("Finish"); });
        celebration.SetCharacterWinAnimation([this] { steps.push_back("Character"); });
        // The hook stores the completion callback instead of calling it. The test thus decides
        // when the leftover launch ends, and the sequence has to wait until then.
        celebration.SetLaunchRemainingBubbles([this](std::function<void()> done) {
            steps.push_back("Launch");
            launched = std::move(done);
        });
    }
    EndLevelCelebrationController celebration{bus, presentation};
    std::vector<std::string> steps;
    std::function<void()> launched;
};

TEST_P(Celebration, LabelLeftoversResultThenFinishOnceAfterTheLaunchEnds) {
    // The label step happens inside StartSequence, before a frame has run.
    celebration.StartSequence();
    EXPECT_EQ(steps, (std::vector<std::string>{"Label"}));
    // The stored callback is empty until the launch hook is called, so its first non-empty state
    // marks the start of the launch.
    const int toLaunch = FramesUntil([&] { return static_cast<bool>(launched); });
    EXPECT_EQ(steps, (std::vector<std::string>{"Label", "Character", "Launch"}));
    loop.RunFrames(300);
    EXPECT_EQ(steps.size(), 3u) << "the result waits for the leftover launch";
    launched();
    launched();  // a second completion changes nothing
    // Counting starts at the completion above, so the 300 frames of waiting are not part of
    // toFinish.
    const int toFinish = FramesUntil([&] { return steps.back() == "Finish"; });
    EXPECT_EQ(steps, (std::vector<std::string>{"Label", "Character", "Launch", "Result", "Finish"}));
    // A start after the finish must add nothing at all: a new Label would raise the count of five
    // just as a second Finish would.
    celebration.StartSequence();
    loop.RunFrames(300);
    EXPECT_EQ(steps.size(), 5u) << "OnFinish once";
    // The controller was given no timings of its own, so its default values are the ones to
    // compare with.
    const CelebrationTimings timings;
    if (GetParam() == PresentationTiming::Instant) {
        // Two waits lie before the launch and two after it, and instant timing cuts each of them
        // to one frame.
        EXPECT_EQ(toLaunch, 2);
        EXPECT_EQ(toFinish, 2);
    } else {
        EXPECT_NEAR(toLaunch, FramesFor(timings.labelAnimationStateDuration + timings.grulkAnimationStateDuration), 1);
        EXPECT_NEAR(toFinish, FramesFor(timings.hopperAnimationStateDuration + timings.resultPanelStateDuration), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, Celebration, ::testing::Values(PresentationTiming::Timed, PresentationTiming::Instant));

// ---- game-mode badge -------------------------------------------------------------------------------

TEST(GameModeSwipe, CompletesAfterSwipeInFreezeAndDelayWhenTimedAndNextFrameWhenInstant) {
    // Each timing gets its own level and view, so no completion or shown mode carries over from
    // the timed round to the instant one.
    for (const PresentationTiming timing : {PresentationTiming::Timed, PresentationTiming::Instant}) {
        HeadlessLevel level(timing);
        GameModeSwipeView view(level.bus, level.presentation);
        GameModeSwipeTimings timings;
        timings.gameModeSwipeInTime = 0.5f;
        timings.gameModeLabelFreezeTime = 1.0f;
        timings.gameModeSwipeOutTime = 0.5f;
        // This delay counts from the start of the swipe-out, so it replaces the swipe-out time in
        // the total: 0.5 + 1.0 + 0.25 = 1.75 s. Adding the swipe-out's 0.5 s as well would give
        // 2.25 s.
        timings.gameModeDelayToSequenceEndAfterFlyOutStart = 0.25f;
        view.SetTimings(timings);
        int completions = 0;
        // The callback is part of the signal and counts its calls, so both a missing and a
        // repeated completion can be seen.
        level.bus.Fire(s::GameModeSwipeSignal{kq::qb::GameModeType::TimeAttack, [&] { ++completions; }});
        EXPECT_EQ(completions, 0);
        const int frames = level.FramesUntil([&] { return completions > 0; });
        EXPECT_EQ(frames, timing == PresentationTiming::Instant ? 1 : FramesFor(1.75)) << engine::EnumNames<PresentationTiming>::Name(timing);
        level.loop.RunFrames(120);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(view.ShownGameModes(), (std::vector<kq::qb::GameModeType>{kq::qb::GameModeType::TimeAttack}));
    }
}

// ---- continue offer and retry popup -----------------------------------------------------------------

struct AnswerCase {
    DesperateBuyAnswer answer;
    // The amounts expected in the purchase. They stay at zero for a refusal, where no purchase is
    // fired.
    int extraBubbles;
    int grulkPowers;
    float extraTime;
    bool retryPopup;
};

// A level with the policy and a record of what the offer fired.
class ContinueOfferRecorder : protected HeadlessLevel {
protected:
    // Instant timing makes an answer due in the next frame, so the tests can step the loop by
    // hand.
    ContinueOfferRecorder() : HeadlessLevel(PresentationTiming::Instant) {
        bus.Subscribe<s::DesperateBuyOfferedSignal>(this, [this] { fired.push_back("Offered"); });
        bus.Subscribe<s::DesperateBuyPurchasedSignal>(this, [this](const s::DesperateBuyPurchasedSignal& p) {
            fired.push_back("Purchased");
            purchased = p;
        });
        // The retry popup is listened for on the project bus, while the offer and purchase signals
        // are listened for on the level's bus, which is also the one the policy is built with.
        project.Subscribe<s::RetryPopupOpenedSignal>(this, [this] { fired.push_back("RetryPopup"); });
    }
    DesperateBuyPopupPolicy policy{bus, presentation};
    std::vector<std::string> fired;
    s::DesperateBuyPurchasedSignal purchased;
};

// TEST_P needs a fixture with a parameter and TEST_F one without, so the recorder is a plain base
// that both fixtures share.
class ContinueOffer : public ::testing::TestWithParam<AnswerCase>, protected ContinueOfferRecorder {};
class ContinueOfferTaken : public ::testing::Test, protected ContinueOfferRecorder {};

TEST_P(ContinueOffer, AnswersAsThePolicySays) {
    const AnswerCase& c = GetParam();
    policy.SetAnswer(c.answer);
    project.Fire(s::DesperateBuyOfferSignal{});
    EXPECT_EQ(fired, (std::vector<std::string>{"Offered"})) << "the offer shows at once and answers later";
    // One frame is enough for the answer, and the check before it shows that the answer did not
    // come inside Fire.
    loop.RunFrame();
    const std::string answer = c.retryPopup ? "RetryPopup" : "Purchased";
    EXPECT_EQ(fired, (std::vector<std::string>{"Offered", answer}));
    // After a refusal this reads the default-made signal, because the handler that fills it has
    // not run.
    EXPECT_EQ(purchased.DesperateBuyItemData.ExtraBubbles, c.extraBubbles);
    EXPECT_EQ(purchased.DesperateBuyItemData.GrulkPowers, c.grulkPowers);
    EXPECT_FLOAT_EQ(purchased.DesperateBuyItemData.ExtraTime, c.extraTime);
    EXPECT_EQ(policy.Given(), (std::vector<DesperateBuyAnswer>{c.answer}));
}

INSTANTIATE_TEST_SUITE_P(Answers, ContinueOffer,
                         ::testing::Values(AnswerCase{DesperateBuyAnswer::AcceptExtraBubbles, 5, 0, 0.0f, false},
                                           AnswerCase{DesperateBuyAnswer::AcceptGrulkPowers, 0, 1, 0.0f, false},
                                           AnswerCase{DesperateBuyAnswer::AcceptExtraTime, 0, 0, 15.0f, false},
                                           AnswerCase{DesperateBuyAnswer::Refuse, 0, 0, 0.0f, true}));

// The script holds two answers for three offers. Offers one and two use them up in order, and the
// third falls back to the standing answer, Refuse. Setting the standing answer after the script
// does not clear the script.
TEST(ContinueOfferSequence, ScriptedAnswersComeFirstThenTheStandingAnswer) {
    HeadlessLevel level(PresentationTiming::Timed);
    DesperateBuyPopupPolicy policy(level.bus, level.presentation);
    policy.SetAnswers({DesperateBuyAnswer::AcceptExtraBubbles, DesperateBuyAnswer::AcceptGrulkPowers});
    policy.SetAnswer(DesperateBuyAnswer::Refuse);
    for (int i = 0; i < 3; ++i) {
        level.project.Fire(s::DesperateBuyOfferSignal{});
        // Each offer is answered before the next is fired, so every round measures one full delay
        // from its own offer.
        EXPECT_EQ(level.FramesUntil([&] { return policy.Given().size() == static_cast<std::size_t>(i + 1); }),
                  FramesFor(level.presentation.continueOfferAnswerDelay));
    }
    EXPECT_EQ(policy.Given(), (std::vector<DesperateBuyAnswer>{DesperateBuyAnswer::AcceptExtraBubbles,
                                                               DesperateBuyAnswer::AcceptGrulkPowers,
                                                               DesperateBuyAnswer::Refuse}));
}

TEST_F(ContinueOfferTaken, APopupThatTakesTheOfferAnswersItAndThePolicyStaysQuiet) {
    policy.SetAnswers({DesperateBuyAnswer::AcceptExtraTime, DesperateBuyAnswer::Refuse});
    // Asking with no offer open must not use up a scripted answer either: AcceptExtraTime is still
    // the first one handed out below.
    EXPECT_FALSE(policy.TakeOffer().has_value()) << "no offer waits yet";
    project.Fire(s::DesperateBuyOfferSignal{});
    const auto taken = policy.TakeOffer();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, DesperateBuyAnswer::AcceptExtraTime);
    EXPECT_FALSE(policy.TakeOffer().has_value()) << "an offer is taken once";
    // An instant answer needs one frame, so five quiet frames show that taking the offer cancelled
    // the one that was due.
    for (int i = 0; i < 5; ++i) loop.RunFrame();
    EXPECT_EQ(fired, (std::vector<std::string>{"Offered"})) << "the policy no longer answers a taken offer";
    // Whoever took the offer must pass the answer back. The purchase is then fired inside this
    // call, with no frame in between.
    policy.Answer(*taken);
    EXPECT_EQ(fired, (std::vector<std::string>{"Offered", "Purchased"}));
    EXPECT_FLOAT_EQ(purchased.DesperateBuyItemData.ExtraTime, 15.0f);
    // The next offer, not taken, is answered by the policy as before.
    project.Fire(s::DesperateBuyOfferSignal{});
    loop.RunFrame();
    // RetryPopup shows that the second scripted answer, Refuse, was still there: the failed second
    // take did not consume it.
    EXPECT_EQ(fired, (std::vector<std::string>{"Offered", "Purchased", "Offered", "RetryPopup"}));
}

}  // namespace
