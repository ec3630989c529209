#pragma once
// Stands in for the chapter platform behind the Village panel: a camera point ("CameraPoint"),
// an unlock intro that scales it in over 1 s and an outro that scales it out and removes it. It
// places no character.
#include <functional>
#include <string>

#include "apps/standins/StandIn.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"

namespace kq::standins {

class ChapterPlatformView final : public engine::Component,
                                  public ::qb::ui::metagame::IChapterPlatformView,
                                  public StandIn<ChapterPlatformView> {
public:
    static constexpr const char* FullName = "KQ.QB.Chapters.ChapterPlatformView";
    static constexpr float kIntroDuration = 1.0f;
    static constexpr float kOutroDuration = 0.5f;

    ChapterPlatformView() : StandIn("the chapter platform (a camera point, a scale-in intro and a scale-out outro)") {}

    engine::ObjectRef<engine::Transform> cameraPoint;
    // What the intro and outro scale (the platform's own object when not set).
    engine::ObjectRef<engine::Transform> visual;

    engine::Transform* CameraPosition() override { return cameraPoint.Get(); }
    void Initialize(const ::qb::ui::metagame::ChapterProgressionConfiguration&, qb::bubbleshooter::GrulkCharacter) override {}
    void PlayChapterUnlockIntroAnimation(std::function<void()> onEnded) override;
    void PlayChapterUnlockOutroAnimation() override;
    void PrepareForChapterUnlockTransition() override {}
    ::qb::ui::metagame::IChapterPlatformGrulkViewContainer* GrulkViewContainer() override { return nullptr; }
    engine::Transform& PlatformTransform() override { return GetTransform(); }

protected:
    void OnDestroy() override { animation_.Kill(); }

private:
    engine::Transform& Visual() { return visual.Get() != nullptr ? *visual.Get() : GetTransform(); }
    tween::Tween animation_;
};

// Stands in for the Challenges part's event platform: a place for the character and a camera point.
class EventPlatformView final : public engine::Component,
                                public ::qb::ui::metagame::IEventPlatformView,
                                public StandIn<EventPlatformView> {
public:
    static constexpr const char* FullName = "KQ.QB.Events.EventPlatformView";
    EventPlatformView() : StandIn("the event platform (a place for the character and a camera point)") {}

    engine::ObjectRef<engine::Transform> grulkContainer;
    engine::ObjectRef<engine::Transform> cameraPoint;

    engine::Transform* GrulkContainer() override { return grulkContainer.Get(); }
    engine::Transform* CameraPosition() override { return cameraPoint.Get(); }
    engine::Transform& PlatformTransform() override { return GetTransform(); }
};

// The two stand-in platforms, with their referenced places.
void RegisterChapterPlatformStandIn(engine::ComponentRegistry& registry);

}  // namespace kq::standins
