/*
 * Turns three forms of content, an object or template, an asset name or a caller's factory, into
 * one factory callback and hands it to Show, which does the presenting. Show finds a navigator and
 * passes it a setup callback that swaps the animator, makes the content, keeps a reference to it
 * and calls the caller's hooks. Content made from a template or a name goes through instantiator_,
 * which Construct or SetInstantiator has to fill first; a factory that makes its own content does
 * not need it.
 */
#include "ui/popups/GenericModalPopupCanvasController.hpp"

#include "foundation/assets/AssetFactory.hpp"
#include "platform/engine/Log.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void GenericModalPopupCanvasController::Construct(kq::lib::assetbundles::AssetFactory* assetFactory,
                                                  const framework::DefaultTransitionAnimatorConfiguration* animators) {
    // Without a configuration the popup keeps the animator it already holds.
    if (animators != nullptr) transitionAnimator_ = animators->GenericModalPopup();
    // Returning here leaves instantiator_ as it was, so a maker given through SetInstantiator is
    // not wiped out by a missing factory.
    if (assetFactory == nullptr) return;
    // The factory is held by plain pointer, so it must outlive this popup's use of instantiator_.
    instantiator_ = [assetFactory](const std::string& name, const engine::Template* prefab,
                                   engine::Transform* parent) -> engine::GameObject* {
        // A template takes precedence and the name is then ignored; a null prefab leads to the
        // lookup by name.
        if (prefab != nullptr) return &assetFactory->Instantiate(*prefab, parent);
        return assetFactory->Instantiate(name, parent);
    };
}

void GenericModalPopupCanvasController::Awake() {
    if (OverlayFillDismissButton() == nullptr) {
        // A fill button set earlier is kept; the lookup by path fills the gap when there is none.
        SetOverlayFillDismissButton(framework::FindChildComponent<::ui::Button>(GetGameObject(), kFillPath));
    }
    BaseDismissableCanvasController::Awake();
    SetAnimatorVendor(this);
}

engine::Transform& GenericModalPopupCanvasController::ContentTransform() {
    if (engine::GameObject* content = framework::FindChild(GetGameObject(), kContentPath)) return content->GetTransform();
    return GetGameObject().GetTransform();
}

engine::GameObject* GenericModalPopupCanvasController::Instantiate(const std::string& name, const engine::Template* prefab) {
    // Failure gives null and does not stop the presentation: Show still stores it and hands a null
    // content to onConfiguration.
    if (!instantiator_) {
        engine::Log::Error("The generic modal popup has no asset factory to make its content");
        return nullptr;
    }
    return instantiator_(name, prefab, &ContentTransform());
}

GenericModalPopupCanvasController* GenericModalPopupCanvasController::Present(
    storyboard::CanvasController& presentingCanvasController, ModalContent content, bool animated,
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator, OnConfiguration onConfiguration,
    OnComplete onComplete) {
    if (content.IsNull()) {
        engine::Log::Error(kNoContentError);
        return nullptr;
    }
    // The scene object is held through an ObjectRef, so one destroyed before the callback runs
    // reads as null. The template is a plain pointer and must stay valid until then.
    const engine::ObjectRef<engine::GameObject> sceneObject(content.sceneObject);
    const engine::Template* prefab = content.prefab;
    return Show(
        presentingCanvasController,
        [sceneObject, prefab](GenericModalPopupCanvasController& popup) -> engine::GameObject* {
            if (prefab != nullptr) return popup.Instantiate(prefab->Name(), prefab);
            engine::GameObject* object = sceneObject.Get();
            // Moved under the popup as it was placed under its old parent.
            if (object != nullptr) object->GetTransform().SetParent(&popup.ContentTransform(), false);
            return object;
        },
        animated, std::move(transitionAnimator), std::move(onConfiguration), std::move(onComplete));
}

GenericModalPopupCanvasController* GenericModalPopupCanvasController::Present(
    storyboard::CanvasController& presentingCanvasController, const std::string& contentPrefabName, bool animated,
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator, OnConfiguration onConfiguration,
    OnComplete onComplete) {
    if (contentPrefabName.empty()) {
        engine::Log::Error(kNoNameError);
        return nullptr;
    }
    return Show(
        presentingCanvasController,
        [contentPrefabName](GenericModalPopupCanvasController& popup) { return popup.Instantiate(contentPrefabName, nullptr); },
        animated, std::move(transitionAnimator), std::move(onConfiguration), std::move(onComplete));
}

GenericModalPopupCanvasController* GenericModalPopupCanvasController::Present(
    storyboard::CanvasController& presentingCanvasController, ContentFactory instantiatePrefab, bool animated,
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator, OnConfiguration onConfiguration,
    OnComplete onComplete) {
    // An empty std::function would throw when called, so it is turned away here.
    if (!instantiatePrefab) {
        engine::Log::Error(kNoContentError);
        return nullptr;
    }
    return Show(presentingCanvasController, std::move(instantiatePrefab), animated, std::move(transitionAnimator),
                std::move(onConfiguration), std::move(onComplete));
}

GenericModalPopupCanvasController* GenericModalPopupCanvasController::Show(
    storyboard::CanvasController& presentingCanvasController, ContentFactory makeContent, bool animated,
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator, OnConfiguration onConfiguration,
    OnComplete onComplete) {
    storyboard::Navigator* navigator = presentingCanvasController.GetNavigator();
    // The presenting screen's own navigator comes first; the current one stands in for a screen
    // that has none.
    if (navigator == nullptr) navigator = storyboard::Navigator::Current();
    if (navigator == nullptr) {
        engine::Log::Error("No navigator to present the generic modal popup with");
        return nullptr;
    }
    return navigator->Present<GenericModalPopupCanvasController>(
        presentingCanvasController,
        [makeContent = std::move(makeContent), transitionAnimator = std::move(transitionAnimator),
         onConfiguration = std::move(onConfiguration),
         onComplete = std::move(onComplete)](GenericModalPopupCanvasController& popup) {
            if (transitionAnimator != nullptr) popup.SetTransitionAnimator(transitionAnimator);
            engine::GameObject* content = makeContent(popup);
            popup.content_ = engine::ObjectRef<engine::GameObject>(content);
            if (onConfiguration) onConfiguration(popup, content);
            if (!onComplete) return;
            // Once, when the presentation has completed.
            auto id = std::make_shared<::ui::Event<framework::BaseCanvasController&>::ListenerId>(0);
            *id = popup.OnDidAppear.AddListener([&popup, id, onComplete](framework::BaseCanvasController&) {
                popup.OnDidAppear.RemoveListener(*id);
                onComplete(popup);
            });
        },
        nullptr, animated);
}

}  // namespace qb::ui::popups
