/*
 * Fills a component registry with the classes that the HUD templates name. A class with data of
 * its own gets up to two callbacks under one name: a reader that copies plain values from the
 * component's JSON, and a linker that turns the JSON's references into pointers to other parts of
 * the template. Classes that need neither are added by name and type alone. Both entry points
 * first look for a name they add themselves, so a repeated call changes nothing, and the wider one
 * ends up calling the narrower one.
 */
#include "ui/hud/HudWidgetRegistration.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Slider.hpp"
#include "ui/doobering/CurrencyDisplayView.hpp"
#include "ui/doobering/CurrencyDisplayViewController.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberTarget.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"
#include "ui/hud/ChapterElementView.hpp"
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/hud/LevelDifficultyTagController.hpp"
#include "ui/hud/LevelView.hpp"
#include "ui/hud/LevelViewController.hpp"
#include "ui/hud/LifeView.hpp"
#include "ui/hud/LockPanelView.hpp"
#include "ui/hud/MetaHudBottomNavBarItemView.hpp"
#include "ui/notifications/NotificationBadge.hpp"
#include "ui/notifications/NotificationsListener.hpp"

namespace qb::ui::metagame {

namespace {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;
namespace dob = doobering;
namespace notif = notifications;

// Goes in front of each class name registered here. The result has to match the name written in
// the templates, so the two can only change together.
constexpr const char* kPrefix = "KQ.QB.UI.";

// "LevelView" becomes "KQ.QB.UI.LevelView". A name may carry a further part of its own, as
// "Doobering.DooberTarget" does.
std::string Name(const char* cls) { return std::string(kPrefix) + cls; }

// An optional reference: left as it is when the template does not name it.
template <class T>
void Optional(const json& f, const char* key, const TemplateRefs& refs, T*& target) {
    // T is deduced from the field passed as target, so the field's declared type decides what the
    // reference is read as: LevelView's progressSlider is read as a ::ui::Slider. When the key is
    // present, the result replaces whatever the field held.
    if (f.contains(key)) target = ReadRef<T>(f, key, refs);
}

// The counterpart for fields that point at a whole object instead of a component. It has no type
// to deduce and goes through ReadRefObject.
void OptionalObject(const json& f, const char* key, const TemplateRefs& refs, engine::GameObject*& target) {
    if (f.contains(key)) target = ReadRefObject(f, key, refs);
}

// Links the references shared by the plain bar item and the shop item. It takes the view by its
// base type, so a field added here reaches both linkers.
void LinkItem(MetaHudBottomNavBarItemView& v, const json& f, const TemplateRefs& refs) {
    Optional(f, "button", refs, v.button);
    Optional(f, "lockPanel", refs, v.lockPanel);
    OptionalObject(f, "lockDisabledContainer", refs, v.lockDisabledContainer);
}

// For classes that read nothing from the template. It checks the name itself, so a class that was
// registered earlier on its own is skipped without affecting its neighbours.
template <class T>
void RegisterPlain(engine::ComponentRegistry& registry, const char* cls) {
    if (!registry.Contains(Name(cls))) registry.Register<T>(Name(cls));
}

}  // namespace

void RegisterChapterProgressView(engine::ComponentRegistry& registry) {
    // Needed because a panel may register this view alone and RegisterHudWidgets calls here again
    // later. Without the check the second call would register the same name twice.
    if (registry.Contains(Name("ChapterProgressView"))) return;
    // The reader handles plain values only. References wait for the linker below, which also
    // receives the template's refs to resolve them with.
    registry.Register<ChapterProgressView>(Name("ChapterProgressView"), [](ChapterProgressView& v, const json& f) {
        ReadField(f, "progressSliderAnimDuration", v.progressSliderAnimDuration);
    });
    // Set under the same name and type as the registration above; the two have to stay in step
    // when either is renamed.
    registry.SetLinker<ChapterProgressView>(Name("ChapterProgressView"), [](ChapterProgressView& v, const json& f,
                                                                            const TemplateRefs& refs) {
        OptionalObject(f, "characterProgressContainer", refs, v.characterProgressContainer);
        OptionalObject(f, "characterCollectedContainer", refs, v.characterCollectedContainer);
        // This field is a list of references, so Optional does not fit. Only a JSON array replaces
        // the list; a missing key or another kind of value keeps the current entries.
        if (const auto it = f.find("chapterCharacterSticker"); it != f.end() && it->is_array()) {
            // Emptied first, so the array replaces earlier entries instead of adding to them.
            v.chapterCharacterSticker.clear();
            for (const auto& entry : *it) {
                // ReadRef finds a reference by its key inside an object, but array entries have no
                // key. Each entry is therefore wrapped as {"sticker": entry} and read back under
                // that key.
                const json one{{"sticker", entry}};
                // Entries that give null are left out, so the list holds no null pointers but can
                // be shorter than the array. Of three entries whose second gives null, the third
                // ends up at index 1.
                if (auto* image = ReadRef<::ui::Image>(one, "sticker", refs)) v.chapterCharacterSticker.push_back(image);
            }
        }
        Optional(f, "chapterCharacterMugshot", refs, v.chapterCharacterMugshot);
        Optional(f, "chapterCharacterProgressText", refs, v.chapterCharacterProgressText);
        Optional(f, "chapterCharacterProgressSlider", refs, v.chapterCharacterProgressSlider);
        Optional(f, "chapterCharacterProgressSliderVfx", refs, v.chapterCharacterProgressSliderVfx);
    });
}

void RegisterHudWidgets(engine::ComponentRegistry& registry) {
    // One name stands for the whole set. The direct Register calls below have no check of their
    // own and rely on this one, so CurrencyDisplayView must stay among the classes added here.
    if (registry.Contains(Name("CurrencyDisplayView"))) return;

    // The fly-to pieces: the emitter sits on an object with a particle system.
    registry.Register<dob::DooberTarget>(Name("Doobering.DooberTarget"));
    registry.Register<dob::DooberEmitter>(Name("Doobering.DooberEmitter"));
    registry.Register<dob::ParticlesMonitor>(Name("Doobering.ParticlesMonitor"));
    registry.Register<dob::ParticleGraphicWithData>(Name("Doobering.ParticleGraphicWithData"));

    // Only the counter's animation time is a plain value; everything else the view takes from the
    // template is a reference and is set by the linker.
    registry.Register<dob::CurrencyDisplayView>(Name("CurrencyDisplayView"), [](dob::CurrencyDisplayView& v, const json& f) {
        ReadField(f, "counterUpdateAnimationDuration", v.counterUpdateAnimationDuration);
    });
    registry.SetLinker<dob::CurrencyDisplayView>(Name("CurrencyDisplayView"), [](dob::CurrencyDisplayView& v, const json& f,
                                                                                 const TemplateRefs& refs) {
        Optional(f, "counterLabel", refs, v.counterLabel);
        Optional(f, "button", refs, v.button);
        OptionalObject(f, "plusIcon", refs, v.plusIcon);
        Optional(f, "emitterLabel", refs, v.emitterLabel);
        Optional(f, "dooberEmitter", refs, v.dooberEmitter);
        Optional(f, "dooberTarget", refs, v.dooberTarget);
    });
    RegisterPlain<dob::CurrencyDisplayViewController>(registry, "CurrencyDisplayViewController");

    // These two numbers are the slider values for empty and full. SetProgressSlider maps a
    // progress of 0 to 1 onto them.
    registry.Register<LevelView>(Name("LevelView"), [](LevelView& v, const json& f) {
        ReadField(f, "progressSliderMinValue", v.progressSliderMinValue);
        ReadField(f, "progressSliderMaxValue", v.progressSliderMaxValue);
    });
    // A template may leave out the labels, the slider or the overlay: their pointers then stay
    // null, and LevelView tests them before use.
    registry.SetLinker<LevelView>(Name("LevelView"), [](LevelView& v, const json& f, const TemplateRefs& refs) {
        Optional(f, "progressSlider", refs, v.progressSlider);
        Optional(f, "levelLabel", refs, v.levelLabel);
        Optional(f, "emitterLabel", refs, v.emitterLabel);
        Optional(f, "dooberEmitter", refs, v.dooberEmitter);
        Optional(f, "dooberTarget", refs, v.dooberTarget);
        OptionalObject(f, "fullBarOverlay", refs, v.fullBarOverlay);
    });
    // Needs no reference to its view: the controller looks for a LevelView on its own object, so a
    // template has to put both components on the same one.
    RegisterPlain<LevelViewController>(registry, "LevelViewController");
    // Registered as a type of its own although it derives from LevelViewController, so a template
    // picks the animated behaviour by class name.
    RegisterPlain<LevelViewAnimatedController>(registry, "LevelViewAnimatedController");

    // The upper limit for icons in one fly-in, applied after the icons per life are multiplied
    // out.
    registry.Register<LifeView>(Name("LifeView"), [](LifeView& v, const json& f) { ReadField(f, "maxDooberObjects", v.maxDooberObjects); });
    // The timer, the full text and the counter each have two references: the label that gets the
    // text and the object that UpdateView switches on or off.
    registry.SetLinker<LifeView>(Name("LifeView"), [](LifeView& v, const json& f, const TemplateRefs& refs) {
        Optional(f, "lifesTimer", refs, v.lifesTimer);
        Optional(f, "lifesFullText", refs, v.lifesFullText);
        Optional(f, "lifesCounter", refs, v.lifesCounter);
        OptionalObject(f, "lifesTimerObject", refs, v.lifesTimerObject);
        OptionalObject(f, "lifesFullTextObject", refs, v.lifesFullTextObject);
        OptionalObject(f, "lifesCounterObject", refs, v.lifesCounterObject);
        Optional(f, "icon", refs, v.icon);
        Optional(f, "iconOverlay", refs, v.iconOverlay);
        Optional(f, "dooberEmitter", refs, v.dooberEmitter);
        Optional(f, "emitterLabel", refs, v.emitterLabel);
        Optional(f, "dooberTarget", refs, v.dooberTarget);
    });

    registry.Register<notif::NotificationBadge>(Name("NotificationBadge"),
                                                [](notif::NotificationBadge& b, const json& f) { ReadField(f, "hidden", b.hidden); });
    registry.SetLinker<notif::NotificationBadge>(Name("NotificationBadge"), [](notif::NotificationBadge& b, const json& f,
                                                                               const TemplateRefs& refs) {
        OptionalObject(f, "container", refs, b.container);
        Optional(f, "counter", refs, b.counter);
    });
    RegisterPlain<notif::LevelRewardNotificationListener>(registry, "LevelRewardNotificationListener");
    RegisterPlain<notif::StarRewardNotificationListener>(registry, "StarRewardNotificationListener");
    RegisterPlain<notif::CollectionEventRewardNotificationListener>(registry, "CollectionEventRewardNotificationListener");
    RegisterPlain<notif::ShopSpecialOfferNotificationListener>(registry, "ShopSpecialOfferNotificationListener");
    RegisterPlain<notif::GrulkCollectionNotificationsListener>(registry, "GrulkCollectionNotificationsListener");

    RegisterPlain<LockPanelView>(registry, "LockPanelView");
    // The item has no plain values to read, so it is registered without a reader and its linker
    // does all the work.
    registry.Register<MetaHudBottomNavBarItemView>(Name("MetaHudBottomNavBarItemView"));
    // LinkItem has the linker's parameters already and is passed as it stands, without a lambda
    // around it.
    registry.SetLinker<MetaHudBottomNavBarItemView>(Name("MetaHudBottomNavBarItemView"), LinkItem);
    registry.Register<MetaHudTooltipView>(Name("MetaHudTooltipView"),
                                          [](MetaHudTooltipView& t, const json& f) { ReadField(f, "textBorders", t.textBorders); });
    registry.SetLinker<MetaHudTooltipView>(Name("MetaHudTooltipView"), [](MetaHudTooltipView& t, const json& f,
                                                                          const TemplateRefs& refs) { Optional(f, "label", refs, t.label); });
    registry.Register<MetaHudBottomNavBarShopView>(Name("MetaHudBottomNavBarShopView"));
    registry.SetLinker<MetaHudBottomNavBarShopView>(Name("MetaHudBottomNavBarShopView"), [](MetaHudBottomNavBarShopView& v,
                                                                                            const json& f, const TemplateRefs& refs) {
        // Fills the button, lock panel and lock container inherited from the item; the shop's own
        // highlight and tooltip follow.
        LinkItem(v, f, refs);
        OptionalObject(f, "goldHighlight", refs, v.goldHighlight);
        Optional(f, "tooltip", refs, v.tooltip);
    });

    // The check at the top tests another name, so a registry that has only the chapter bar still
    // gets all the other widgets, and this call then does nothing.
    RegisterChapterProgressView(registry);

    registry.Register<ChapterElementView>(Name("ChapterElementView"));
    registry.SetLinker<ChapterElementView>(Name("ChapterElementView"), [](ChapterElementView& v, const json& f,
                                                                          const TemplateRefs& refs) {
        OptionalObject(f, "lockContainer", refs, v.lockContainer);
        OptionalObject(f, "activeHighlightPanel", refs, v.activeHighlightPanel);
        OptionalObject(f, "completedPanel", refs, v.completedPanel);
        Optional(f, "lockPanelView", refs, v.lockPanelView);
        Optional(f, "lockedPanelBackground", refs, v.lockedPanelBackground);
        Optional(f, "chapterNumberText", refs, v.chapterNumberText);
        Optional(f, "chapterNameText", refs, v.chapterNameText);
        Optional(f, "levelsText", refs, v.levelsText);
        Optional(f, "mainArtImage", refs, v.mainArtImage);
    });

    // The tag's configurations name templates the screen hands over; the template carries the view only.
    RegisterPlain<LevelDifficultyTagController>(registry, "LevelDifficultyTagController");
}

}  // namespace qb::ui::metagame
