/*
 * Registers the screens that can lie over the game, reads their animators from JSON and completes
 * each screen after its template is built. Registration ties a class name to a component type, its
 * injected members and its template, and the navigator gets the same names so typed requests reach
 * the same classes. Animators come through one caching lookup, which fills a shared set of
 * defaults; slots still empty are tried again when a screen that needs them is dressed. This lets
 * a screen use assets from a bundle that wasn't loaded when the defaults were made.
 */
#include "apps/contexts/CoveringScreens.hpp"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "foundation/assets/AssetFactory.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Template.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/LoadingScreen.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/framework/Toasters.hpp"

namespace kq::contexts {

namespace fw = ::qb::ui::framework;

namespace {

// Both registrations are needed: the first lets a template create T by its full name, the second
// lets the injector fill T's members once it exists.
template <class T>
void RegisterScreen(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    fw::RegisterScreenClass<T>(registry, T::FullName);
    injectors.AddMembers<T>();
}

}  // namespace

void RegisterCoveringScreens(engine::ComponentRegistry& registry, engine::ComponentMethods& methods,
                             lib::utils::ComponentInjectors& injectors) {
    fw::RegisterComponents(registry, methods);
    // The popup still's parts reach the project's capture registry from any scene's template.
    injectors.AddMembers<fw::CaptureCamera>();
    injectors.AddMembers<fw::CanvasBackground>();
    di::MemberInjectors::Register<fw::CaptureCamera>();
    di::MemberInjectors::Register<fw::CanvasBackground>();
    RegisterScreen<fw::SpinnerCanvasController>(registry, injectors);
    RegisterScreen<fw::NoInternetConnectionCanvasController>(registry, injectors);
    RegisterScreen<fw::GenericConfirmationPopupCanvasController>(registry, injectors);
    RegisterScreen<fw::ToastersCanvasController>(registry, injectors);
    registry.Register<fw::LoadingScreenCanvasController>(fw::LoadingScreenCanvasController::FullName);
    registry.Register<fw::LoadingScreen>(fw::LoadingScreen::FullName);
    injectors.AddMembers<fw::LoadingScreen>();
}

std::vector<std::pair<std::string, std::string>> CoveringScreenTemplates() {
    return {{fw::SpinnerCanvasController::FullName, "SpinnerCanvas"},
            {fw::NoInternetConnectionCanvasController::FullName, "NoInternetConnectionCanvas"},
            {fw::GenericConfirmationPopupCanvasController::FullName, "GenericConfirmationPopup"},
            {fw::ToastersCanvasController::FullName, "ToastersCanvas"}};
}

void NameCoveringScreens(storyboard::Navigator& navigator) {
    navigator.RegisterClassName<fw::SpinnerCanvasController>(fw::SpinnerCanvasController::FullName);
    navigator.RegisterClassName<fw::NoInternetConnectionCanvasController>(fw::NoInternetConnectionCanvasController::FullName);
    navigator.RegisterClassName<fw::GenericConfirmationPopupCanvasController>(
        fw::GenericConfirmationPopupCanvasController::FullName);
    navigator.RegisterClassName<fw::ToastersCanvasController>(fw::ToastersCanvasController::FullName);
    // The loading screen is made once in the persistent scene, before the screens it later covers.
    navigator.MarkCovering(fw::LoadingScreenCanvasController::FullName);
}

storyboard::AnimatorLookup AnimatorAssets(AssetText text) {
    // Held through a shared_ptr because std::function copies its callable: copies of the lookup
    // then share one map and one mutex, and the mutex itself can't be copied.
    struct Cache {
        std::mutex mutex;
        std::map<std::string, std::shared_ptr<storyboard::ITransitionAnimator>> read;
    };
    auto cache = std::make_shared<Cache>();
    return [cache, text = std::move(text)](const std::string& name) -> std::shared_ptr<storyboard::ITransitionAnimator> {
        // The lock is held while the text is read and parsed, so two threads can't both build the
        // same animator. The text function must not call this lookup again, as std::mutex is not
        // recursive.
        const std::lock_guard<std::mutex> lock(cache->mutex);
        const auto known = cache->read.find(name);
        if (known != cache->read.end()) return known->second;
        std::shared_ptr<storyboard::ITransitionAnimator> animator;
        // An empty text function and a missing asset both end as nullopt, which returns null
        // without a log entry; only text that was found but can't be used is logged.
        if (const auto source = text ? text(name) : std::nullopt) {
            // With exceptions turned off, malformed JSON comes back as a discarded value. That is
            // not an object, so it takes the same error path as a valid array or number.
            const auto json = nlohmann::json::parse(*source, nullptr, false);
            std::string error;
            animator = json.is_object() ? fw::ReadTransitionAnimator(json, name, {}, error) : nullptr;
            if (animator == nullptr) {
                // The error text is still empty when the reader was never called, which is the
                // non-object case; otherwise the reader's own message is logged if it gave one.
                engine::Log::Error(error.empty() ? "Transition animator \"" + name + "\" is no JSON object" : error);
            }
        }
        // A missing asset may come with a bundle loaded later: only what was read is kept.
        if (animator != nullptr) cache->read.emplace(name, animator);
        return animator;
    };
}

std::unique_ptr<fw::DefaultTransitionAnimatorConfiguration> DefaultAnimators(const storyboard::AnimatorLookup& animators) {
    auto defaults = std::make_unique<fw::DefaultTransitionAnimatorConfiguration>();
    // With an empty lookup the configuration is still returned, its slots left as constructed, so
    // callers get an object rather than null.
    if (animators) {
        // The spinner's and the overlay's are resources; the popups' come with commons_ui and
        // are read when a popup is first made.
        defaults->errorPopup = animators(kErrorPopupAnimator);
        defaults->spinner = animators(kSpinnerAnimator);
    }
    return defaults;
}

// Runs for every component the project context injects, so a component matching none of the casts
// must pass through untouched.
void DressCoveringScreen(engine::Component& component, di::Container& context, const storyboard::AnimatorLookup& animators) {
    // The configured animator, or the named asset read now: commons_ui's animators are there only
    // once its bundle is loaded.
    auto animatorOf = [&](std::shared_ptr<storyboard::ITransitionAnimator> fw::DefaultTransitionAnimatorConfiguration::*member,
                          const char* assetName) -> std::shared_ptr<storyboard::ITransitionAnimator> {
        // The result is written back into the shared defaults, so one successful read serves later
        // screens too. For example, if errorPopup is null, the overlay asks for
        // "ConnectionOverlayFade"; should that also give null, the slot stays empty and the next
        // overlay asks again.
        auto* defaults = context.TryResolve<fw::DefaultTransitionAnimatorConfiguration>();
        if (defaults != nullptr && defaults->*member == nullptr && animators) defaults->*member = animators(assetName);
        return defaults != nullptr ? defaults->*member : nullptr;
    };
    if (auto* overlay = dynamic_cast<fw::NoInternetConnectionCanvasController*>(&component)) {
        overlay->SetTransitionAnimator(animatorOf(&fw::DefaultTransitionAnimatorConfiguration::errorPopup, kErrorPopupAnimator));
    } else if (auto* popup = dynamic_cast<fw::GenericConfirmationPopupCanvasController*>(&component)) {
        popup->SetTransitionAnimator(
            animatorOf(&fw::DefaultTransitionAnimatorConfiguration::genericModalPopup, kGenericModalPopupAnimator));
    } else if (auto* toasters = dynamic_cast<fw::ToastersCanvasController*>(&component)) {
        // A prefab already set is kept; the asset factory is asked only when there is none.
        if (toasters->toasterViewPrefab == nullptr) {
            if (auto* assets = context.TryResolve<lib::assetbundles::AssetFactory>()) {
                toasters->toasterViewPrefab = assets->GetAsset<engine::Template>(kToasterViewTemplate);
            }
            if (toasters->toasterViewPrefab == nullptr) {
                engine::Log::Error(std::string("The toasters canvas has no view template \"") + kToasterViewTemplate + "\"");
            }
        }
    }
}

}  // namespace kq::contexts
