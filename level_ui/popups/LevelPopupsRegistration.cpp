/*
 * Makes the level's popups and their item views known to the component registry, so that templates
 * can create them by class name. Field readers copy plain values such as colours and times, while
 * linkers turn the template's references into pointers to components and objects. Classes that
 * take services are also added to the injectors. The helpers above the registration function do
 * the reading for the larger classes, and the smaller ones use lambdas in place.
 */
#include "level_ui/popups/LevelPopupsRegistration.hpp"

#include <string>
#include <vector>

#include "foundation/serialization/JsonCodec.hpp"
#include "level_ui/popups/DesperateBuyContentController.hpp"
#include "level_ui/popups/DesperateBuyPopupCanvasController.hpp"
#include "level_ui/popups/GrulkPowerBuyView.hpp"
#include "level_ui/popups/LevelCompletePopupCanvasController.hpp"
#include "level_ui/popups/LevelResultPopupCanvasController.hpp"
#include "level_ui/popups/PowerUpBuyPopupCanvasController.hpp"
#include "level_ui/popups/PowerUpBuyView.hpp"
#include "level_ui/popups/QuitConfirmationPopupCanvasController.hpp"
#include "level_ui/popups/RetryPopupCanvasController.hpp"
#include "level_ui/popups/TimeUpPopupCanvasController.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/ScreenClassFields.hpp"

namespace kq::qb::level_ui {

namespace {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;
namespace fw = ::qb::ui::framework;

// The objects a list of {"ref": path} entries names, in order (an entry naming nothing is logged
// and left out).
std::vector<engine::GameObject*> ReadObjects(const json& fields, const char* key, const TemplateRefs& refs) {
    std::vector<engine::GameObject*> found;
    const auto it = fields.find(key);
    // A missing key or a value that is not an array gives an empty list, so callers can loop over
    // the result without a check.
    if (it == fields.end() || !it->is_array()) return found;
    for (std::size_t i = 0; i < it->size(); ++i) {
        // ReadRefObject looks a reference up by key, so each entry is wrapped in an object with
        // one made-up key. The third entry of "stars", for example, is read under "stars[2]",
        // which tells the entries apart.
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (engine::GameObject* object = ReadRefObject(json{{at, (*it)[i]}}, at.c_str(), refs)) found.push_back(object);
    }
    return found;
}

// Copies the plain values of the result popup: star pictures and tints, the character switch, and
// the delays, durations and eases its animation is built from. References to other objects are
// left to LinkResultParts.
void ReadResultTimings(LevelResultPopupCanvasController& p, const json& f) {
    ReadField(f, "emptyStarSprite", p.emptyStarSprite);
    ReadField(f, "filledStarSprite", p.filledStarSprite);
    ReadField(f, "emptyStarColor", p.emptyStarColor);
    ReadField(f, "filledStarColor", p.filledStarColor);
    ReadField(f, "showGrulk", p.showGrulk);
    ReadField(f, "dynamicShadowColor", p.dynamicShadowColor);
    ReadField(f, "delayBeforeAnimationStart", p.delayBeforeAnimationStart);
    ReadField(f, "delayToRewardsPopupAutoClose", p.delayToRewardsPopupAutoClose);
    ReadField(f, "scoreCounterTime", p.scoreCounterTime);
    ReadField(f, "collectiblesCounterTime", p.collectiblesCounterTime);
    ReadField(f, "delayAfterScoreAnimationToStarsAnimation", p.delayAfterScoreAnimationToStarsAnimation);
    ReadField(f, "delayBetweenStarsAppearAnimation", p.delayBetweenStarsAppearAnimation);
    ReadField(f, "starShrinkTime", p.starShrinkTime);
    ReadField(f, "starGrowTime", p.starGrowTime);
    ReadField(f, "starShrinkEase", p.starShrinkEase);
    ReadField(f, "starGrowEase", p.starGrowEase);
    // The curve goes through its own JSON codec instead of ReadField. Without the key the curve is
    // not touched and keeps the value the popup was made with.
    if (const auto it = f.find("countersAnimationCurve"); it != f.end()) {
        lib::serialization::JsonCodec<lib::curves::AnimationCurve>::Read(*it, p.countersAnimationCurve);
    }
}

void LinkContentGroup(fw::BaseCanvasController& screen, const json& f, const TemplateRefs& refs) {
    // Without the key the setter is not called at all, so a group the screen already has is not
    // replaced by an empty reference.
    if (f.contains("contentCanvasGroup")) screen.SetContentCanvasGroup(ReadRef<::ui::CanvasGroup>(f, "contentCanvasGroup", refs));
}

void LinkResultParts(LevelResultPopupCanvasController& p, const json& f, const TemplateRefs& refs) {
    LinkContentGroup(p, f, refs);
    // The list is filled by push_back, so it is emptied first; linking the same popup again would
    // otherwise double its stars.
    p.stars.clear();
    for (engine::GameObject* star : ReadObjects(f, "stars", refs)) {
        // The popup lights stars in list order and opens the mouth with the same index. The
        // template must therefore name stars and mouths in the same order, and each star object
        // needs an Image, because one without it is left out and the following stars move up.
        if (auto* image = star->GetComponent<::ui::Image>()) p.stars.push_back(image);
    }
    p.starMouths = ReadObjects(f, "starMouths", refs);
    p.levelNumberLabel = ReadRef<::ui::Label>(f, "levelNumberLabel", refs);
    p.scoreCounter = ReadRef<::ui::Label>(f, "scoreCounter", refs);
    p.collectibleContainer = ReadRefObject(f, "collectibleContainer", refs);
    p.collectibleCounter = ReadRef<::ui::Label>(f, "collectibleCounter", refs);
    p.collectibleIcon = ReadRef<::ui::Image>(f, "collectibleIcon", refs);
    // The character's image, renderer and shadow are optional. They are looked up only when the
    // template has the key, and the popup checks each pointer before using it.
    if (f.contains("grulkImage")) p.grulkImage = ReadRef<::ui::Graphic>(f, "grulkImage", refs);
    if (f.contains("grulkRenderer")) p.grulkRenderer = ReadRef<::qb::ui::sequences::IGrulk3DRenderer>(f, "grulkRenderer", refs);
    if (f.contains("grulkShadowProjector")) p.grulkShadowProjector = ReadRef<render::ShadowProjector>(f, "grulkShadowProjector", refs);
}

// The continue offer's parts and its picture per offer type ({"desperateBuyType", "sprite"}).
void LinkOfferParts(DesperateBuyPopupCanvasController& p, const json& f, const TemplateRefs& refs) {
    LinkContentGroup(p, f, refs);
    p.costText = ReadRef<::ui::Label>(f, "costText", refs);
    p.amountToGrantText = ReadRef<::ui::Label>(f, "amountToGrantText", refs);
    p.headlineText = ReadRef<::ui::Label>(f, "headlineText", refs);
    p.descriptionText = ReadRef<::ui::Label>(f, "descriptionText", refs);
    p.playOnButton = ReadRef<::ui::Button>(f, "playOnButton", refs);
    p.watchAdButton = ReadRef<::ui::Button>(f, "watchAdButton", refs);
    p.closeButton = ReadRef<::ui::Button>(f, "closeButton", refs);
    // This is a plain value, but it is read here along with the references because the
    // registration below passes no field reader for this class.
    ReadField(f, "closeTransition", p.closeTransition);
    p.image = ReadRef<::ui::Image>(f, "image", refs);
    p.desperateBuyContentController = ReadRef<DesperateBuyContentController>(f, "desperateBuyContentController", refs);
    // Emptied first for the same reason as the star list: the entries below are appended.
    p.desperateBuyTypeSprites.clear();
    if (const auto it = f.find("desperateBuyTypeSprites"); it != f.end() && it->is_array()) {
        for (const json& entry : *it) {
            DesperateBuyTypeToSprite sprite;
            int type = 0;
            ReadField(entry, "desperateBuyType", type);
            // The template stores the offer type as the enum's number. Renumbering
            // DesperateBuyType would therefore change which picture belongs to which offer, with
            // no error when the template is read.
            sprite.desperateBuyType = static_cast<bubbleshooter::DesperateBuyType>(type);
            ReadField(entry, "sprite", sprite.sprite);
            p.desperateBuyTypeSprites.push_back(sprite);
        }
    }
}

// Links the power-up purchase popup. Apart from the content group, its parts are looked up whether
// or not the template has the key.
void LinkPurchaseParts(PowerUpBuyPopupCanvasController& p, const json& f, const TemplateRefs& refs) {
    LinkContentGroup(p, f, refs);
    p.costText = ReadRef<::ui::Label>(f, "costText", refs);
    p.powerupsToBuyAmountText = ReadRef<::ui::Label>(f, "powerupsToBuyAmountText", refs);
    p.nameText = ReadRef<::ui::Label>(f, "nameText", refs);
    p.descriptionText = ReadRef<::ui::Label>(f, "descriptionText", refs);
    p.powerUpIcon = ReadRef<::ui::Image>(f, "powerUpIcon", refs);
    p.buyButton = ReadRef<::ui::Button>(f, "buyButton", refs);
    p.closeButton = ReadRef<::ui::Button>(f, "closeButton", refs);
    p.powerUpButtons.clear();
    for (engine::GameObject* button : ReadObjects(f, "powerUpButtons", refs)) {
        // An object without a PowerUpButtonView is left out, so the list can be shorter than the
        // template's and an index in it need not match the template's index.
        if (auto* view = button->GetComponent<PowerUpButtonView>()) p.powerUpButtons.push_back(view);
    }
}

// Links the separator object and the row containers of the offer's content. The two layout numbers
// of the same class, itemsInRow and itemsScale, come through the field reader given at its
// registration.
void LinkOfferRow(DesperateBuyContentController& c, const json& f, const TemplateRefs& refs) {
    c.plusItem = ReadRefObject(f, "plusItem", refs);
    c.itemContainers = ReadObjects(f, "itemContainers", refs);
}

}  // namespace

// Goes class by class: register the class under its FullName, attach a linker under the same name
// where parts have to be linked, and add an injector where the class takes services. A new popup
// has to follow the same steps here to be usable from a template.
void RegisterLevelPopups(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    // The first class stands for the whole set, so a repeated call adds neither classes nor
    // injectors a second time. Registering this one class elsewhere beforehand would make the call
    // skip all the others.
    if (registry.Contains(LevelCompletePopupCanvasController::FullName)) return;
    registry.Register<LevelCompletePopupCanvasController>(LevelCompletePopupCanvasController::FullName);
    registry.SetLinker<LevelCompletePopupCanvasController>(
        LevelCompletePopupCanvasController::FullName, [](LevelCompletePopupCanvasController& p, const json& f, const TemplateRefs& refs) {
            // Called explicitly, as in the other popup linkers of this file, so that the content
            // group is linked together with the popup's own parts.
            LinkContentGroup(p, f, refs);
            p.levelCompletePopupView = ReadRef<bubbleshooter::LevelCompletePopupView>(f, "levelCompletePopupView", refs);
        });
    injectors.Add<LevelCompletePopupCanvasController>();

    registry.Register<LevelResultPopupCanvasController>(LevelResultPopupCanvasController::FullName, &ReadResultTimings);
    registry.SetLinker<LevelResultPopupCanvasController>(LevelResultPopupCanvasController::FullName, &LinkResultParts);
    injectors.Add<LevelResultPopupCanvasController>();

    // These three popups have no linker of their own here; the shared screen registration is all
    // they get besides their injector.
    fw::RegisterScreenClass<TimeUpPopupCanvasController>(registry, TimeUpPopupCanvasController::FullName);
    injectors.Add<TimeUpPopupCanvasController>();
    fw::RegisterScreenClass<RetryPopupCanvasController>(registry, RetryPopupCanvasController::FullName);
    injectors.Add<RetryPopupCanvasController>();
    fw::RegisterScreenClass<QuitConfirmationPopupCanvasController>(registry, QuitConfirmationPopupCanvasController::FullName);
    injectors.Add<QuitConfirmationPopupCanvasController>();

    fw::RegisterScreenClass<DesperateBuyPopupCanvasController>(registry, DesperateBuyPopupCanvasController::FullName);
    registry.SetLinker<DesperateBuyPopupCanvasController>(DesperateBuyPopupCanvasController::FullName, &LinkOfferParts);
    injectors.Add<DesperateBuyPopupCanvasController>();
    // This is a component inside the offer popup and not a screen, so it goes through the plain
    // Register with its own small field reader.
    registry.Register<DesperateBuyContentController>(DesperateBuyContentController::FullName,
                                                     [](DesperateBuyContentController& c, const json& f) {
                                                         ReadField(f, "itemsInRow", c.itemsInRow);
                                                         ReadField(f, "itemsScale", c.itemsScale);
                                                     });
    registry.SetLinker<DesperateBuyContentController>(DesperateBuyContentController::FullName, &LinkOfferRow);
    injectors.Add<DesperateBuyContentController>();
    fw::RegisterScreenClass<PowerUpBuyPopupCanvasController>(registry, PowerUpBuyPopupCanvasController::FullName);
    registry.SetLinker<PowerUpBuyPopupCanvasController>(PowerUpBuyPopupCanvasController::FullName, &LinkPurchaseParts);
    injectors.Add<PowerUpBuyPopupCanvasController>();
    // No injector is added for this view or the next one. This one gets its images and label from
    // the template, and its content later through Setup.
    registry.Register<GrulkPowerBuyView>(GrulkPowerBuyView::FullName);
    registry.SetLinker<GrulkPowerBuyView>(GrulkPowerBuyView::FullName, [](GrulkPowerBuyView& v, const json& f, const TemplateRefs& refs) {
        v.icon = ReadRef<::ui::Image>(f, "icon", refs);
        v.borderImage = ReadRef<::ui::Image>(f, "borderImage", refs);
        v.amount = ReadRef<::ui::Label>(f, "amount", refs);
    });
    registry.Register<PowerUpBuyView>(PowerUpBuyView::FullName);
    registry.SetLinker<PowerUpBuyView>(PowerUpBuyView::FullName, [](PowerUpBuyView& v, const json& f, const TemplateRefs& refs) {
        v.icon = ReadRef<::ui::Image>(f, "icon", refs);
        v.amount = ReadRef<::ui::Label>(f, "amount", refs);
    });
}

}  // namespace kq::qb::level_ui
