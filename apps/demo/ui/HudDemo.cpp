/*
 * Builds the metagame HUD on one canvas and drives it from page buttons, with coins, lives and
 * village progress held by small local services. A click that changes a balance goes to its
 * service first, which fires a signal on the shared bus; "Grant" then starts the flights on the
 * widgets' controllers. After a frame the texts are read back from the widgets and traced where
 * they differ from the last reading. Signals are declared before the services and views get the
 * bus, the services exist before the templates are instantiated, and the HUD root is destroyed
 * while all of them are still alive.
 */
#include "apps/demo/ui/HudDemo.hpp"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <map>
#include <memory>
#include <string>

#include "apps/GameView.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/demo/ui/DemoFrames.hpp"
#include "apps/demo/ui/DemoWidgets.hpp"
#include "backend/shop/ShopSignals.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/GrulkUnlockedSignal.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/doobering/CurrencyDisplayViewController.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/hud/HudWidgetRegistration.hpp"
#include "ui/hud/LevelViewController.hpp"
#include "ui/hud/LifeView.hpp"
#include "ui/notifications/NotificationsListener.hpp"
#include "ui/notifications/NotificationsManager.hpp"
#include "ui/notifications/ShopSpecialOfferAddedToShopSignal.hpp"

namespace kq::apps {
namespace {

namespace dob = ::qb::ui::doobering;
namespace meta = ::qb::ui::metagame;
namespace notif = ::qb::ui::notifications;
namespace lb = kq::lib::backend;

// The page's coin balance; a change is announced as the backend's inventory announces it.
class PageCoins final : public lb::ICurrencyInventory {
public:
    explicit PageCoins(di::SignalBus& bus) : bus_(bus) {}
    // Currencies other than GE read as 0, and setting one is ignored without a signal.
    int GetCurrencyBalance(lb::Currency currency) const override { return currency == lb::Currency::GE ? coins_ : 0; }
    void SetCurrencyBalance(lb::Currency currency, int balance) override {
        if (currency != lb::Currency::GE) return;
        // The difference is taken before the old balance is overwritten. Going from 100 to 220
        // announces a change of 120, and spending 30 from there announces -30.
        const int change = balance - coins_;
        coins_ = balance;
        bus_.Fire(lb::UpdatedCurrencyBalanceSignal(currency, balance, change));
    }

private:
    di::SignalBus& bus_;
    int coins_ = 100;
};

// Holds the lives record. An update replaces the whole record, and the signal that follows is
// built without any values, so a listener has to come back to LivesData() for the numbers.
class PageLives final : public lb::ILivesService {
public:
    explicit PageLives(di::SignalBus& bus) : bus_(bus) {}
    const lb::GetLivesDataResult& LivesData() const override { return data_; }
    void UpdateLivesData(const lb::GetLivesDataResult& livesData) override {
        // Stored before the signal is fired, so that a listener reading LivesData() in response
        // gets the new record and not the previous one.
        data_ = livesData;
        bus_.Fire(lb::UpdatedLivesSignal{});
    }

private:
    di::SignalBus& bus_;
    lb::GetLivesDataResult data_{3, 5, 600, 0, 1200};
};

ui::Image& AddPanel(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                    engine::Vector2 size, engine::Color color) {
    auto& object = scenes.CreateObject(name, parent.GetTransform());
    Place(object, centre, size);
    auto& image = object.AddComponent<ui::Image>();
    image.SetColor(color);
    return image;
}

// A HUD widget template of commons_ui; none (logged) when its file is missing or does not read.
std::optional<engine::Template> ReadHudTemplate(const std::string& name) {
    const std::string path = std::string(QB_UI_TEMPLATES_DIR) + "/" + name + ".json";
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("The HUD template cannot be read: " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // A parse failure comes back as the same empty optional as an unreadable file, so the caller
    // has one case to test.
    return engine::Template::Parse(text.str(), name);
}

// What the page shows, traced whenever a text changes.
struct Watched {
    std::string name;
    std::function<std::string()> read;
    // The text last traced. It begins empty, so the first pass writes a line for an entry as soon
    // as its text is not empty.
    std::string last;
};

}  // namespace

// Also returns 1 when one of the widget templates cannot be read. The listeners and closures below
// capture locals of this function by reference, so those locals have to live until the HUD has
// been destroyed at the end.
int RunHudDemo(const UiGalleryOptions& options) {
    DemoTrace trace;
    if (!trace.Open(options.tracePath)) return 1;
    // The folder must be set before the preferences are opened, because they are opened inside it.
    // An empty option keeps the application's default folder.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    prefs::PlayerPrefs::OpenInPersistentDataFolder();

    DemoWorld world("hud");
    engine::FrameLoop& loop = world.loop;
    engine::SceneManager& scenes = world.scenes;
    di::SignalBus& bus = world.bus;
    // The signals are declared ahead of the services, the notifications manager and the widgets,
    // all of which receive this bus further down.
    bus.DeclareSignal<lb::UpdatedCurrencyBalanceSignal>();
    bus.DeclareSignal<lb::UpdatedLivesSignal>();
    bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
    bus.DeclareSignal<::qb::ui::framework::NoGameObjectDataFoundSignal>();
    bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
    bus.DeclareSignal<kq::lib::signals::GrulkUnlockedSignal>();
    bus.DeclareSignal<notif::ShopSpecialOfferAddedToShopSignal>();
    bus.DeclareSignal<kq::lib::shop::PurchaseHistoryUpdateSignal>();
    bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
        &trace, [&trace](const kq::lib::audio::PlayAudioEventSignal& s) {
            // Only a flight's start is traced; its arrivals show in the counters.
            if (s.AudioEventId().find("_emit") != std::string::npos) trace.Line("hud", "sound", s.AudioEventId());
        });

    // The badge state of the player preferences, as the metagame scene's manager keeps it.
    kq::lib::registry::ClassRegistry registry;
    notif::InGameNotificationsConfiguration::Register(registry);
    auto badges = std::make_shared<notif::InGameNotificationsConfiguration>();
    // The generators are given as strings, so a renamed or misspelt one still compiles.
    badges->generators = {"CollectionEventRewardNotificationGenerator", "LevelRewardNotificationGenerator",
                          "StarRewardNotificationGenerator",           "ShopSpecialOfferNotificationGenerator",
                          "ShopSpecialOfferDisplayedNotificationGenerator", "GrulkCollectionNotificationGenerator"};
    // Created after the preferences are open, since the badge state lives in them, and disposed
    // before they are saved.
    notif::NotificationsManager notifications(bus, badges);

    PageCoins coins(bus);
    // A village level every 100 collection points (the stand-in's rule); the player last saw 40
    // points, 40 % of the way to the next level.
    kq::standins::VillageProgressService village;
    village.SetLastAcknowledgedPoints(40);
    PageLives lives(bus);
    kq::standins::RewardChestService chest;

    GameView view(options.view);
    if (!view.Open()) return 2;
    DemoInput input(view, trace);

    // The page is laid out in 1080 by 1920 units with y growing upwards. The top bar is 260 high
    // and centred at 1920 - 130 = 1790, so it spans 1660 to 1920 and touches the upper edge.
    const float w = 1080.0f;
    const float h = 1920.0f;
    auto& canvas = AddPageCanvas(scenes, "Hud");
    auto& root = canvas.GetGameObject();
    AddPanel(scenes, root, "TopBar", {w * 0.5f, h - 130.0f}, {w, 260.0f}, {0.12f, 0.16f, 0.28f, 1.0f});
    AddLabel(scenes, root, "Title", {w * 0.5f, h - 380.0f}, {w, 90.0f}, "The metagame HUD", 56.0f);

    // The widgets are the HUD templates of commons_ui, placed on the page; the injector hands each
    // view its services before it wakes, as a screen's container would.
    engine::ComponentRegistry registryOfClasses;
    // The templates name their components, so the UI, render and HUD classes are registered before
    // anything is instantiated.
    ui::RegisterComponents(registryOfClasses);
    render::RegisterComponents(registryOfClasses);
    meta::RegisterHudWidgets(registryOfClasses);
    engine::TemplateInstantiator instantiator(scenes, registryOfClasses, [&](engine::Component& added) {
        // The three casts are independent tests, and a component matching none of them passes
        // through unchanged. The services are handed over by reference and must outlive the
        // widgets.
        if (auto* c = dynamic_cast<dob::CurrencyDisplayViewController*>(&added)) c->Construct(coins, bus);
        if (auto* l = dynamic_cast<meta::LevelViewController*>(&added)) l->Construct(village, bus);
        if (auto* l = dynamic_cast<meta::LifeView*>(&added)) l->Construct(lives, bus, &chest, nullptr);
    });
    std::map<std::string, engine::Template> widgets;
    // All five templates are read before the first is placed, so a bad one ends the run before any
    // widget exists. The names are also the keys used when placing; a name absent from this list
    // would make the at() lookup throw.
    for (const char* name : {"HudCoinCounter", "HudXpBar", "HudLivesCounter", "HudNavigationItem", "HudShopItem"}) {
        auto widget = ReadHudTemplate(name);
        if (!widget) return 1;
        widgets.emplace(name, std::move(*widget));
    }
    auto place = [&](const char* name, engine::Vector2 centre, engine::Vector2 size) -> engine::GameObject& {
        engine::GameObject& object = instantiator.Instantiate(widgets.at(name), &root.GetTransform());
        Place(object, centre, size);
        // Every flight starts from the same seed, so a second run flies the very same particles.
        for (auto* emitter : object.GetComponentsInChildren<dob::DooberEmitter>(true))
            if (auto* system = emitter->GetGameObject().GetComponent<render::ParticleSystem>()) system->SetSeed(17);
        return object;
    };

    // The coin counter top left, the experience bar in the middle, the lives counter top right.
    auto& coinView = *place("HudCoinCounter", {170.0f, h - 130.0f}, {280.0f, 110.0f}).GetComponent<dob::CurrencyDisplayView>();
    // View and controller sit together on the template's root object. Both pointers are
    // dereferenced directly, so the template has to keep them there.
    auto& coinController = *coinView.GetGameObject().GetComponent<dob::CurrencyDisplayViewController>();
    auto& levelView = *place("HudXpBar", {w * 0.5f + 20.0f, h - 130.0f}, {340.0f, 110.0f}).GetComponent<meta::LevelView>();
    auto& levelController = *levelView.GetGameObject().GetComponent<meta::LevelViewController>();
    // The bar is refreshed once by hand, ahead of the frame after which the first texts are
    // traced.
    levelController.UpdateView();
    levelController.NextLevelReachedEvent().AddListener([&trace] { trace.Line("hud", "next-level", "reached"); });
    auto& lifeView = *place("HudLivesCounter", {w - 170.0f, h - 130.0f}, {300.0f, 110.0f}).GetComponent<meta::LifeView>();

    // The navigation bar, at the bottom: the Shop item and four plain items; the characters' item
    // carries the new-character badge.
    const char* items[] = {"Shop", "Grulks", "Village", "Events", "Social"};
    // Names, colours and buttons are matched by index, so another item needs an entry in all three
    // arrays, a higher loop bound and a narrower spacing.
    const engine::Color itemColors[] = {{0.25f, 0.45f, 0.85f, 1.0f}, {0.55f, 0.35f, 0.8f, 1.0f}, {0.25f, 0.6f, 0.3f, 1.0f},
                                        {0.8f, 0.45f, 0.15f, 1.0f},  {0.4f, 0.4f, 0.45f, 1.0f}};
    ui::Button* navButtons[5] = {};
    for (int i = 0; i < 5; ++i) {
        // The centres fall at 108, 324, 540, 756 and 972. That is a step of 216 for items 206
        // wide, which leaves a gap of 10 between neighbours.
        auto& item = place(i == 0 ? "HudShopItem" : "HudNavigationItem", {w * (0.1f + 0.2f * static_cast<float>(i)), 110.0f},
                           {206.0f, 200.0f});
        item.SetName(items[i]);
        item.GetComponent<ui::Image>()->SetColor(itemColors[i]);
        item.GetTransform().Find("Label")->GetGameObject().GetComponent<ui::Label>()->SetText(items[i]);
        navButtons[i] = item.GetComponent<ui::Button>();
    }
    // Index 1 is "Grulks". The search includes inactive children, so the badge is found even if
    // the template ships it switched off.
    auto& badge = *navButtons[1]->GetGameObject().GetComponentInChildren<notif::NotificationBadge>(true);
    auto& badgeObject = badge.GetGameObject();
    // The object is kept inactive while the listener is added and given its bus and manager. Added
    // to an active object, the component would wake before Construct had run.
    badgeObject.SetActive(false);
    auto& badgeListener = badgeObject.AddComponent<notif::GrulkCollectionNotificationsListener>();
    badgeListener.Construct(bus, &notifications);
    badgeObject.SetActive(true);
    // Opening the characters' panel is where the player sees the new ones: the item clears them.
    navButtons[1]->onClick.AddListener([&] {
        // The count is read again in each pass, so the loop ends once the removals have brought it
        // to zero. The break covers a badge count with no matching notification behind it, which
        // would otherwise loop forever.
        while (badgeListener.Badge()->Count() > 0) {
            // Fetched afresh in each pass, because removing the front entry changes what the
            // previous pointer led to.
            const auto* active = notifications.GetActiveNotifications<notif::GrulkCollectionNotification>();
            if (active == nullptr || active->empty()) break;
            notifications.RemoveNotification(active->front());
        }
    });

    // The page's own buttons.
    auto& grant = AddButton(scenes, root, "Grant", {w * 0.3f, 900.0f}, {380.0f, 150.0f}, "Grant", {0.2f, 0.6f, 0.3f, 1.0f});
    auto& spend = AddButton(scenes, root, "Spend", {w * 0.7f, 900.0f}, {380.0f, 150.0f}, "Spend 30", {0.75f, 0.3f, 0.2f, 1.0f});
    auto& unlock = AddButton(scenes, root, "NewCharacter", {w * 0.5f, 680.0f}, {520.0f, 150.0f}, "New character",
                             {0.55f, 0.35f, 0.8f, 1.0f});
    int newCharacters = 0;
    // On the first click the coins go from 100 to 220 and the lives from 3 to 5, and both services
    // have announced this before any particle starts.
    grant.onClick.AddListener([&] {
        // The rewards are already in the balances when they fly, as after the backend's answer.
        coins.SetCurrencyBalance(lb::Currency::GE, coins.GetCurrencyBalance(lb::Currency::GE) + 120);
        // With 3 lives the sum is 5, which meets the limit, so the third value becomes 0 and not
        // 600.
        lives.UpdateLivesData({lives.Lives() + 2, 5, lives.Lives() + 2 >= 5 ? 0 : 600, 0, 0});
        // Makes the callback for the end of a flight. The name is captured by value because the
        // flight ends frames later, when the parameter of this helper is long gone.
        auto landed = [&trace](const char* what) { return [&trace, what] { trace.Line("hud", "landed", what); }; };
        // The payload amounts repeat what was just added to the balances, 120 coins and 2 lives;
        // they must be changed together for the counters to finish on the real values.
        coinController.StartDoobering(std::make_shared<dob::CoinDooberPayload>(120), landed("coins"));
        // From the 40 points last seen, 70 more make 110, which passes the level mark at 100 and
        // leaves the bar a tenth into the next level.
        levelController.StartDoobering(std::make_shared<dob::XPDooberPayload>(70), landed("xp"));
        lifeView.StartDoobering(std::make_shared<dob::LifeDooberPayload>(2), landed("lives"));
    });
    // Only the balance changes here. No flight is started, so the counter follows the signal
    // alone.
    spend.onClick.AddListener([&] { coins.SetCurrencyBalance(lb::Currency::GE, coins.GetCurrencyBalance(lb::Currency::GE) - 30); });
    unlock.onClick.AddListener([&] {
        ++newCharacters;
        // Successive clicks unlock 101, 102 and so on, so within one run no click repeats a
        // character.
        bus.Fire(kq::lib::signals::GrulkUnlockedSignal(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(100 + newCharacters)));
    });

    // The closures read the widgets and not the services, so a counter still running towards its
    // balance is traced at its intermediate values. The bar's value is rounded by adding a half
    // before the cast: 0.4 gives 40.5 and so "40%", even if the float lies slightly below 0.4.
    std::vector<Watched> watched{
        {"coins", [&] { return coinView.counterLabel->Text(); }, ""},
        {"level", [&] { return levelView.levelLabel->Text(); }, ""},
        {"xp-bar", [&] { return std::to_string(static_cast<int>(levelView.progressSlider->Value() * 100.0f + 0.5f)) + "%"; }, ""},
        {"xp-overlay", [&] { return levelView.fullBarOverlay->ActiveSelf() ? std::string("shown") : std::string("hidden"); }, ""},
        {"lives", [&] { return lifeView.lifesCounter->Text(); }, ""},
        {"lives-state", [&] { return lifeView.lifesFullTextObject->ActiveSelf() ? std::string("full") : lifeView.lifesTimer->Text(); }, ""},
        {"badge", [&] { return badge.container->ActiveSelf() ? badge.counter->Text() : std::string("hidden"); }, ""},
    };
    auto traceChanges = [&] {
        for (auto& entry : watched) {
            auto now = entry.read();
            if (now == entry.last) continue;
            entry.last = now;
            trace.Line("hud", entry.name, now);
        }
    };

    // Layout and one frame run before the trace starts, so the first reading describes a page
    // already laid out and updated.
    canvas.Layout();
    loop.RunFrame();
    std::printf("hud ready\n");
    std::fflush(stdout);
    trace.Start();
    traceChanges();
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // A positive option wins. Otherwise 0 is passed when there is a window, and 480 when there is
    // none.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 480);
    RunDemoFrames(loop, input.touch, input.events, view, frames, traceChanges);
    // One more reading after the loop picks up a text that changed after the last callback.
    traceChanges();
    std::printf("coins: %s, level: %s, lives: %s, badge: %s\n", coinView.counterLabel->Text().c_str(),
                levelView.levelLabel->Text().c_str(), lifeView.lifesCounter->Text().c_str(),
                badge.container->ActiveSelf() ? badge.counter->Text().c_str() : "hidden");
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    std::fflush(stdout);
    // The page's end is its scene's end: the badge state is stored for the next start, and the
    // HUD goes while the bus its views follow is still there.
    notifications.Dispose();
    // Saved after the manager is disposed, so that what it stores while closing is included.
    prefs::PlayerPrefs::Save();
    scenes.Destroy(root);
    // Destruction takes effect with a frame, so one more is run while the bus and the services are
    // still in scope.
    loop.RunFrame();
    return 0;
}

}  // namespace kq::apps
