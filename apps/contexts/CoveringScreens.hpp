#pragma once
// The screens that cover the game, as the project context makes them: the loading canvas, the
// busy spinner, the connection overlay, the shared confirmation popup and the toasters canvas
// (ui/framework), with the popup still's camera parts.
//
// Their classes are registered for templates and injected from the context of their scene; the
// navigator knows their templates (the spinner's, the overlay's and the loading canvas's in the
// resources folder, the others in commons_ui) and reads the animators storyboards and screens
// name from JSON assets of the same name. A screen made from its template gets its animator from
// the project's DefaultTransitionAnimatorConfiguration (the overlay the error popup's, the
// confirmation the generic modal popup's; the spinner asks for its own) and the toasters canvas
// its view template.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace kq::contexts {

// The assets the project context reads for them.
inline constexpr const char* kLoadingScreenTemplate = "LoadingScreen";
inline constexpr const char* kLoadingScreenStoryboard = "LoadingScreenStoryboard";
inline constexpr const char* kToasterViewTemplate = "ToasterView";
inline constexpr const char* kSpinnerAnimator = "SpinnerScaleAndFade";
inline constexpr const char* kErrorPopupAnimator = "ConnectionOverlayFade";
inline constexpr const char* kGenericModalPopupAnimator = "PopupCaptureMoveAndFade";

// Registers the framework's components and wired methods, the covering screens' classes and the
// loading screen, each with its injection.
void RegisterCoveringScreens(engine::ComponentRegistry& registry, engine::ComponentMethods& methods,
                             lib::utils::ComponentInjectors& injectors);
// The controller class names of the screens raised without a storyboard, with their templates.
std::vector<std::pair<std::string, std::string>> CoveringScreenTemplates();
// Lets typed requests (PresentAsRoot<SpinnerCanvasController> and the rest) find their classes,
// and marks the loading screen's canvas as covering (drawn above the storyboards' screens).
void NameCoveringScreens(storyboard::Navigator& navigator);

// The text of a named asset, or nothing.
using AssetText = std::function<std::optional<std::string>(const std::string& name)>;
// Animators by asset name, each read once; an asset that is missing or does not read is no
// animator (and is looked for again next time).
storyboard::AnimatorLookup AnimatorAssets(AssetText text);
// The project's default animators, read through the lookup.
std::unique_ptr<::qb::ui::framework::DefaultTransitionAnimatorConfiguration> DefaultAnimators(
    const storyboard::AnimatorLookup& animators);

// Hands a covering screen made from its template what its template cannot name.
void DressCoveringScreen(engine::Component& component, di::Container& context, const storyboard::AnimatorLookup& animators);

}  // namespace kq::contexts
