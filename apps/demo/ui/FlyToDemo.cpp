/*
 * Runs a page where Grant stores rewards and Play flies them to a coin counter or a shop button.
 * Grant fires RewardsReceivedSignal on the bus the generator works with and adds three icon
 * payloads to the DooberingService itself. Play gives the service a sequence whose elements name
 * payload kinds; the triggers on the page carry the same kinds and lead to the emitters. An
 * emitter runs the flight, the targets count what lands, and the completion callback reports the
 * end. The triggers and listeners are in place before RunDemoFrames, which holds the function
 * until the page ends.
 */
#include "apps/demo/ui/FlyToDemo.hpp"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/GameView.hpp"
#include "apps/demo/ui/DemoFrames.hpp"
#include "apps/demo/ui/DemoWidgets.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberGenerator.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/doobering/TransformDooberingEmitter.hpp"

namespace kq::apps {
namespace {

namespace dob = ::qb::ui::doobering;
namespace lb = kq::lib::backend;

// Lets the emitters and the sequence callbacks write to the page's trace without being handed it.
// While it is null, Doober drops its lines.
DemoTrace* gTrace = nullptr;

void Doober(std::string_view name, std::string_view detail) {
    if (gTrace != nullptr) gTrace->Line("doober", name, detail);
}

// The page has no collection and no chapters: no character stickers are granted.
class NoCollection final : public ::qb::ui::metagame::IGrulksCollectionService {
public:
    const ::qb::ui::metagame::Grulk* GetGrulk(kq::qb::bubbleshooter::GrulkCharacter) const override { return nullptr; }
};
class NoChapters final : public ::qb::ui::metagame::IChaptersService {
public:
    const ::qb::ui::metagame::ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int) const override {
        return nullptr;
    }
};

// Flies a coin or power-up payload as a burst of particles, one particle per ten coins (at most
// fifteen) or three per power-up, and reports when the last has arrived.
class ParticleRewardEmitter final : public dob::AbstractDooberingEmitter {
public:
    // Both pointers are borrowed and used unchecked by StartDoobering, so they are set before the
    // trigger that leads here is added.
    dob::DooberEmitter* emitter = nullptr;
    dob::DooberTarget* target = nullptr;
    std::string name;

    // Picks a particle count from the payload's type, then plays one burst whose callbacks trace
    // every arrival and the end. The payload must not be null. A payload of another kind leaves
    // the count at 0, so the trigger's kind has to be coins or power-ups.
    void StartDoobering(std::shared_ptr<dob::IDooberPayload> payload, std::function<void()> onDooberComplete) override {
        int count = 0;
        if (const auto* coins = dynamic_cast<const dob::CoinDooberPayload*>(payload.get())) {
            // Integer division with a floor of one: 5 coins give 1 particle, 45 give 4, and 400
            // are cut from 40 to 15.
            count = std::min(15, std::max(1, coins->Amount / 10));
        } else if (const auto* powerUps = dynamic_cast<const dob::PowerUpDooberPayload*>(payload.get())) {
            // Two of one power-up and one of another make 3 * 2 + 3 * 1 = 9 particles.
            for (const auto& [type, n] : powerUps->PowerUps) count += 3 * n;
        }
        // Raised before Play, so the emitter already counts as busy when the first particle
        // leaves.
        IsDoobering = true;
        Doober("trigger", name + " " + payload->ToString());
        emitter->Setup(target, [this](int) { Doober("arrival", name); },
                       [this, done = std::move(onDooberComplete)] {
                           // Cleared before done runs, so whatever the callback starts next finds
                           // this emitter idle.
                           IsDoobering = false;
                           Doober("landed", name);
                           if (done) done();
                       });
        emitter->Play(count);
    }
};

dob::DooberTrigger& AddTrigger(engine::GameObject& object, dob::DooberingService& service, dob::PayloadKind kind,
                               dob::AbstractDooberingEmitter& emitter) {
    // The object is switched off while the trigger gets its service, kind and emitter, so the
    // trigger becomes active only when complete. This switches the object's other components off
    // and on too, so AddTrigger comes last in setting up a flight.
    object.SetActive(false);
    auto& trigger = object.AddComponent<dob::DooberTrigger>();
    trigger.Construct(&service);
    trigger.payloadType = kind;
    trigger.emitters.push_back(&emitter);
    object.SetActive(true);
    return trigger;
}

}  // namespace

// Returns 0 after a finished run, 1 when the trace file cannot be opened and 2 when the view
// cannot.
int RunFlyToDemo(const UiGalleryOptions& options) {
    DemoTrace trace;
    if (!trace.Open(options.tracePath)) return 1;
    gTrace = &trace;
    DemoWorld world("flyto");
    engine::FrameLoop& loop = world.loop;
    engine::SceneManager& scenes = world.scenes;
    di::SignalBus& bus = world.bus;
    // Both signals are declared before the generator, which is given this bus, is initialised.
    // Grant fires the first; nothing on this page fires the second.
    bus.DeclareSignal<lb::RewardsReceivedSignal>();
    bus.DeclareSignal<kq::lib::bubbleshooter::signals::LevelResultsSignal>();

    // These run on the loop's routines, so delays move on only as frames are run. Being declared
    // after world, the services are destroyed before the loop and bus they refer to.
    kq::lib::coroutines::CoroutineService coroutines(loop.Routines());
    coroutines.Initialize();
    dob::DooberingService service(bus, coroutines);
    NoCollection collection;
    NoChapters chapters;
    // Fixed answers in place of a player's state: nothing owned, level 1, and five stickers both
    // to convert and to use. A grant therefore never depends on saved progress.
    dob::DooberGeneratorReads reads;
    reads.ItemAmount = [](lb::ConsumableItem) { return 0; };
    reads.PowerUpStickers = [](kq::lib::rack::PowerUpType) { return 0; };
    reads.StickersToConvert = [](kq::lib::rack::PowerUpType) { return 5; };
    reads.StickersToUse = []() -> std::optional<int> { return 5; };
    reads.CurrentLevel = [] { return 1; };
    dob::DooberGenerator generator(service, bus, collection, chapters, reads);
    generator.Initialize();

    GameView view(options.view);
    if (!view.Open()) return 2;
    DemoInput input(view, trace);

    // Laid out in canvas units of a 1080 x 1920 screen, scaled to the window.
    const float w = 1080.0f;
    const float h = 1920.0f;
    auto& canvas = AddPageCanvas(scenes, "FlyTo");
    auto& root = canvas.GetGameObject();
    AddLabel(scenes, root, "Title", {w * 0.5f, h - 140.0f}, {w, 100.0f}, "Fly rewards to their counters", 56.0f);

    // The coin counter counts arrivals; the shop button receives power-ups and icons.
    int coinsArrived = 0;
    // Measured from the bottom left, this centre is {260, 1600}; with a width of 420 the label
    // spans x from 50 to 470.
    auto& counterLabel = AddLabel(scenes, root, "CoinCounter", {260.0f, h - 320.0f}, {420.0f, 110.0f}, "Coins: 0", 60.0f);
    auto& coinTarget = counterLabel.GetGameObject().AddComponent<dob::DooberTarget>();
    // Adds one per trigger call, not per coin granted: after 15 arrivals it reads "Coins: 15",
    // whatever the reward was.
    coinTarget.onTrigger = [&] { counterLabel.SetText("Coins: " + std::to_string(++coinsArrived)); };
    auto& shop = AddButton(scenes, root, "Shop", {w - 200.0f, 200.0f}, {300.0f, 140.0f}, "Shop", {0.2f, 0.5f, 0.9f, 1.0f});
    int shopArrivals = 0;
    auto& shopIcon = scenes.CreateObject("Icon", shop.GetGameObject().GetTransform());
    // The middle of the 300 x 140 button, so flights end at its centre and not at its corner.
    Place(shopIcon, {150.0f, 70.0f}, {10.0f, 10.0f});
    auto& shopTarget = shopIcon.AddComponent<dob::DooberTarget>();
    // Power-up particles and icons share this target, so the total printed at the end mixes the
    // two.
    shopTarget.onTrigger = [&] { ++shopArrivals; };

    auto& grant = AddButton(scenes, root, "Grant", {w * 0.3f, 560.0f}, {360.0f, 150.0f}, "Grant", {0.2f, 0.6f, 0.3f, 1.0f});
    auto& play = AddButton(scenes, root, "Play", {w * 0.7f, 560.0f}, {360.0f, 150.0f}, "Play", {0.8f, 0.4f, 0.1f, 1.0f});

    // Coins and power-ups fly as particles from the middle of the screen.
    auto addParticleFlight = [&](const char* name, const char* traceName, float y, engine::Color color,
                                 dob::DooberTarget& target, dob::PayloadKind kind) {
        auto& emitter = AddParticleEmitter(scenes, root, name, {w * 0.5f, y}, color);
        // The flight sits on the same object as its particle emitter, and its fields are filled
        // before AddTrigger makes it reachable.
        auto& flight = emitter.GetGameObject().AddComponent<ParticleRewardEmitter>();
        flight.emitter = &emitter;
        flight.target = &target;
        flight.name = traceName;
        AddTrigger(emitter.GetGameObject(), service, kind, flight);
    };
    addParticleFlight("CoinFlight", "coins", h * 0.55f, {1.0f, 0.8f, 0.1f, 1.0f}, coinTarget,
                      dob::KindOf<dob::CoinDooberPayload>());
    addParticleFlight("PowerUpFlight", "power-ups", h * 0.45f, {0.9f, 0.2f, 0.6f, 1.0f}, shopTarget,
                      dob::KindOf<dob::PowerUpDooberPayload>());
    // On-screen icons fly themselves to the shop button.
    auto& iconFlights = scenes.CreateObject("IconFlight", root.GetTransform());
    // This one moves the payload's own object instead of emitting particles, so it needs the
    // canvas the icons are on as well as the target.
    auto& objects = iconFlights.AddComponent<dob::TransformDooberingEmitter>();
    objects.canvas = &canvas;
    objects.dooberTarget = &shopTarget;
    objects.duration = 0.8f;
    objects.ease = tween::Ease::InQuad;
    AddTrigger(iconFlights, service, dob::KindOf<dob::TransformDooberPayload>(), objects);

    // The listener holds the page's locals by reference; it can do so because clicks are handled
    // inside RunDemoFrames, while they are still alive.
    grant.onClick.AddListener([&] {
        bus.Fire(lb::RewardsReceivedSignal{{std::make_shared<lb::GachaCurrencyItem>(lb::Currency::GE, 100),
                                            std::make_shared<lb::GachaCurrencyItem>(lb::Currency::GE, 50),
                                            std::make_shared<lb::GachaConsumableItem>(lb::ConsumableItem::ColorBombItem, 1),
                                            std::make_shared<lb::GachaConsumableItem>(lb::ConsumableItem::MultiMatcherItem, 1)}});
        // Three icons on screen, stored as the reward popup stores its character models.
        for (int i = 0; i < 3; ++i) {
            auto& icon = scenes.CreateObject("RewardIcon" + std::to_string(i), root.GetTransform());
            // The three icons stand at x = 324, 540 and 756, at y = 1344, with red rising from 0.3
            // through 0.6 to 0.9 to tell them apart. Each press of Grant makes three new ones
            // under the same names.
            Place(icon, {w * (0.3f + 0.2f * static_cast<float>(i)), h * 0.7f}, {120.0f, 120.0f});
            icon.AddComponent<ui::Image>().SetColor({0.3f + 0.3f * static_cast<float>(i), 0.9f, 0.9f, 1.0f});
            service.AddPayload(std::make_shared<dob::TransformDooberPayload>(icon.GetTransform()));
        }
        // Read after the signal has been fired and the icons added, so the summary comes at the
        // end of the grant.
        const std::string stored = service.ToString();
        std::printf("%s", stored.c_str());
        std::fflush(stdout);
        trace.Line("doober", "stored", stored);
    });

    dob::DooberSequenceConfiguration sequence;
    // The comment is more than a note: Play's callback writes it as the name of the "element"
    // trace line, so changing it changes the trace.
    auto element = [](dob::PayloadKind kind, float pre, float post, const char* comment) {
        dob::DooberSequenceElement e;
        e.comment = comment;
        e.payloadType = kind;
        e.preDelay = pre;
        e.postDelay = post;
        return e;
    };
    // Coins go first and icons last. Grant gives no lives and no trigger here has their kind, so
    // that element covers a step with nothing to fly.
    sequence.sequenceElements = {element(dob::KindOf<dob::CoinDooberPayload>(), 0.0f, 0.6f, "coins"),
                                 element(dob::KindOf<dob::LifeDooberPayload>(), 0.5f, 0.5f, "lives"),
                                 element(dob::KindOf<dob::PowerUpDooberPayload>(), 0.0f, 0.6f, "power-ups"),
                                 element(dob::KindOf<dob::TransformDooberPayload>(), 0.2f, 0.0f, "icons")};
    play.onClick.AddListener([&] {
        // A press during a running sequence is ignored, so two sequences never overlap from this
        // button.
        if (service.SequenceIsRunning()) return;
        service.TriggerSequence(
            sequence, [](const dob::DooberSequenceElement& e) { Doober("element", e.comment); },
            [] { Doober("complete", "sequence"); });
    });

    // Laid out and run for one frame before "flyto ready" is printed, so a script waiting for that
    // line finds the buttons in place.
    canvas.Layout();
    loop.RunFrame();
    std::printf("flyto ready\n");
    std::fflush(stdout);
    // Started after the set-up frame, so frame 0 in the trace is the moment the page became ready,
    // not the program's start.
    trace.Start();
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // A positive option wins, so 120 means 120 frames with or without a window. Otherwise a window
    // gets 0, which runs until it is closed, and a headless run stops after 480 frames.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 480);
    RunDemoFrames(loop, input.touch, input.events, view, frames);
    std::printf("coins arrived: %d, shop arrivals: %d\n", coinsArrived, shopArrivals);
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    gTrace = nullptr;
    return 0;
}

}  // namespace kq::apps
