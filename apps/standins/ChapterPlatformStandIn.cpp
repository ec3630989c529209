/*
 * Plays the platform's intro and outro as scale tweens and fills both platform views' places from
 * template data. The two tweens share the animation_ handle, and each kills what the handle holds
 * before starting, so they never drive the scale together.
 */
#include "apps/standins/ChapterPlatformStandIn.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::standins {

namespace {
// A missing key or an unresolved object gives an empty reference instead of an error. For "visual"
// that makes the view scale its own transform; for the camera point the getter then returns null.
engine::ObjectRef<engine::Transform> TransformRef(const nlohmann::json& f, const char* key, const engine::TemplateRefs& refs) {
    engine::GameObject* object = f.contains(key) ? engine::ReadRefObject(f, key, refs) : nullptr;
    return object != nullptr ? engine::ObjectRef<engine::Transform>(object->GetTransform()) : engine::ObjectRef<engine::Transform>();
}
}  // namespace

void ChapterPlatformView::PlayChapterUnlockIntroAnimation(std::function<void()> onEnded) {
    animation_.Kill();
    Visual().SetLocalScale(engine::Vector3{});
    // Scale is treated as uniform: x alone is read, and each step writes the same value to all
    // three axes. The lambdas capture this, hence the link to the component's token.
    animation_ = tween::To<float>([this] { return Visual().LocalScale().x; },
                                  [this](float s) { Visual().SetLocalScale({s, s, s}); }, 1.0f, kIntroDuration)
                     .OnComplete([onEnded = std::move(onEnded)] {
                         if (onEnded) onEnded();
                     })
                     .SetLink(Token());
}

void ChapterPlatformView::PlayChapterUnlockOutroAnimation() {
    animation_.Kill();
    animation_ = tween::To<float>([this] { return Visual().LocalScale().x; },
                                  [this](float s) { Visual().SetLocalScale({s, s, s}); }, 0.0f, kOutroDuration)
                     .OnComplete([this] {
                         // With no current scene manager the object is not destroyed and simply
                         // stays at scale zero.
                         if (auto* scenes = engine::SceneManager::Current()) scenes->Destroy(GetGameObject());
                     })
                     .SetLink(Token());
}

void RegisterChapterPlatformStandIn(engine::ComponentRegistry& registry) {
    registry.Register<ChapterPlatformView>(ChapterPlatformView::FullName);
    // The linker is set under the same FullName as the registration, and the field keys it reads
    // must match those in the template data.
    registry.SetLinker<ChapterPlatformView>(ChapterPlatformView::FullName,
                                            [](ChapterPlatformView& view, const nlohmann::json& f, const engine::TemplateRefs& refs) {
                                                view.cameraPoint = TransformRef(f, "cameraPoint", refs);
                                                view.visual = TransformRef(f, "visual", refs);
                                            });
    registry.Register<EventPlatformView>(EventPlatformView::FullName);
    registry.SetLinker<EventPlatformView>(EventPlatformView::FullName,
                                          [](EventPlatformView& view, const nlohmann::json& f, const engine::TemplateRefs& refs) {
                                              view.cameraPoint = TransformRef(f, "cameraPoint", refs);
                                              view.grulkContainer = TransformRef(f, "grulkContainer", refs);
                                          });
}

}  // namespace kq::standins
