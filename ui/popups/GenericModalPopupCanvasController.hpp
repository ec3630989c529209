#pragma once
// A modal popup around content of the caller's: a template by name, an object (a template is
// instantiated under the popup's content, an object of a scene is moved there keeping its local
// position, rotation and scale), or what a factory makes for the popup. Before the popup shows, a
// given animator replaces the configured one, the content is made and onConfiguration(popup,
// content) runs; once it has appeared onComplete(popup) runs. A missing name or object logs an
// error and shows nothing. The popup closes on its dimmed fill and on the device back button,
// brings its own animator (the project's generic-modal animator unless replaced) and leaves the
// presenting screen's interactability alone.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "ui/framework/BaseDismissableCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace kq::lib::assetbundles {
class AssetFactory;
}

namespace qb::ui::popups {

class GenericModalPopupCanvasController;

// The content handed over as an object: a template, or an object of a scene (neither: null).
struct ModalContent {
    ModalContent() = default;
    ModalContent(engine::GameObject* object) : sceneObject(object) {}  // NOLINT: either form converts
    ModalContent(const engine::Template* prefab) : prefab(prefab) {}  // NOLINT
    engine::GameObject* sceneObject = nullptr;
    const engine::Template* prefab = nullptr;
    bool IsNull() const { return sceneObject == nullptr && prefab == nullptr; }
};

class GenericModalPopupCanvasController final : public framework::BaseDismissableCanvasController,
                                                public framework::IDismissable,
                                                public framework::OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.GenericModalPopupCanvasController";
    static constexpr const char* kTemplate = "GenericModalPopup";
    static constexpr const char* kFillPath = "Fill";
    static constexpr const char* kContentPath = "Frame/Content";
    static constexpr const char* kNoNameError = "Name must be non-null/non-empty, cannot instiate prefab and display modal.";
    static constexpr const char* kNoContentError = "Content must be non-null, cannot instiate prefab and display modal.";

    using OnConfiguration = std::function<void(GenericModalPopupCanvasController& popup, engine::GameObject* content)>;
    using OnComplete = std::function<void(GenericModalPopupCanvasController& popup)>;
    using ContentFactory = std::function<engine::GameObject*(GenericModalPopupCanvasController& popup)>;
    // Makes a template's copy under parent: by asset name (prefab null) or from the template.
    using Instantiator =
        std::function<engine::GameObject*(const std::string& name, const engine::Template* prefab, engine::Transform* parent)>;

    using Inject = di::Deps<kq::lib::assetbundles::AssetFactory*, const framework::DefaultTransitionAnimatorConfiguration*>;
    void Construct(kq::lib::assetbundles::AssetFactory* assetFactory,
                   const framework::DefaultTransitionAnimatorConfiguration* animators);
    // Where templates are made (the asset factory in the game).
    void SetInstantiator(Instantiator instantiator) { instantiator_ = std::move(instantiator); }

    // Each returns the popup, or null when nothing was shown.
    static GenericModalPopupCanvasController* Present(storyboard::CanvasController& presentingCanvasController,
                                                      ModalContent content, bool animated,
                                                      std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator,
                                                      OnConfiguration onConfiguration, OnComplete onComplete);
    static GenericModalPopupCanvasController* Present(storyboard::CanvasController& presentingCanvasController,
                                                      const std::string& contentPrefabName, bool animated,
                                                      std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator,
                                                      OnConfiguration onConfiguration, OnComplete onComplete);
    static GenericModalPopupCanvasController* Present(storyboard::CanvasController& presentingCanvasController,
                                                      ContentFactory instantiatePrefab, bool animated,
                                                      std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator,
                                                      OnConfiguration onConfiguration, OnComplete onComplete);

    // Where the content goes (the popup's own object when the template has no content node).
    engine::Transform& ContentTransform();
    engine::GameObject* Content() const { return content_.Get(); }
    const std::shared_ptr<storyboard::ITransitionAnimator>& TransitionAnimator() const { return transitionAnimator_; }

    void Dismiss() override { BaseDismissableCanvasController::Dismiss(); }
    using CanvasController::Dismiss;

protected:
    void Awake() override;

private:
    static GenericModalPopupCanvasController* Show(storyboard::CanvasController& presentingCanvasController,
                                                   ContentFactory makeContent, bool animated,
                                                   std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator,
                                                   OnConfiguration onConfiguration, OnComplete onComplete);
    engine::GameObject* Instantiate(const std::string& name, const engine::Template* prefab);

    Instantiator instantiator_;
    engine::ObjectRef<engine::GameObject> content_;
};

}  // namespace qb::ui::popups
