#pragma once
// A character's animated model shown inside a screen. It sits on the screen object of a
// UI3DObjectRenderer, whose own camera draws the model into the texture the object's raw image
// shows. A spawn replaces the earlier model and gives the new one its entry animation; the model
// can be frozen in one frame or sent animation triggers.
//
// The layout places the camera, the model's stage and its shadow under a "studio" object. Inside a
// canvas they would take the canvas's scale, so on waking the renderer moves the studio out of the
// canvas to a place of its own in the world, far from the scene and from other renderers' studios
// (each camera sees only its layer, so two studios must not overlap), and destroys it with itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/GrulkAnimationParameters.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/Template.hpp"
#include "ui/framework/TemplateFactory.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace engine {
class ComponentRegistry;
}
namespace kq::lib::assetbundles {
class AssetFactory;
}
namespace kq::qb::bubbleshooter {
class GrulkView;
}

namespace qb::ui::framework {
class UI3DObjectRenderer;
}

namespace qb::ui::metagame {

class IGrulksCollectionService;

class Grulk3DRenderer final : public engine::Component, public sequences::IGrulk3DRenderer {
public:
    static constexpr const char* FullName = "KQ.QB.UI.Grulk3DRenderer";
    enum class Modes { GrulkPrefab = 0, CustomPrefab = 1 };

    // What is shown at start: the character grulk (None: nothing) or the template customTemplate.
    Modes mode = Modes::GrulkPrefab;
    kq::qb::bubbleshooter::GrulkCharacter grulk = kq::qb::bubbleshooter::GrulkCharacter::None;
    std::shared_ptr<const engine::Template> customTemplate;
    // The trigger fired on the model spawned at start.
    kq::qb::bubbleshooter::GrulkAnimationParameters entryStateTrigger =
        kq::qb::bubbleshooter::GrulkAnimationParameters::EnterCharacterCustomisation;
    // Draw the texture once, one frame after each spawn.
    bool renderOnSpawn = false;
    // Draw the texture every frame while a model is shown, so the screen shows it animating.
    bool renderEveryFrame = false;
    // The camera, stage and shadow of the layout, moved out of the canvas on waking (may be null).
    engine::GameObject* studio = nullptr;
    // Replaces the model's own animator controller when set.
    std::shared_ptr<const anim::AnimatorController> overriddenAnimator;

    // Where the first studio stands in the world, and how far apart the studios stand.
    static constexpr float StudioOriginX = 100000.0f;
    static constexpr float StudioSpacing = 100.0f;

    using Inject = di::Deps<IGrulksCollectionService*, kq::lib::assetbundles::AssetFactory*>;
    void Construct(IGrulksCollectionService* grulksCollectionService, kq::lib::assetbundles::AssetFactory* assetFactory);

    // Where model templates are found by name and how they are made: the asset factory's once
    // injected; tests give their own.
    using ModelLookup = std::function<std::shared_ptr<const engine::Template>(const std::string& name)>;
    void SetModelSource(ModelLookup lookup, framework::TemplateFactory factory);

    // Configures the spawn at start (before the renderer starts).
    void Setup(kq::qb::bubbleshooter::GrulkCharacter character, kq::qb::bubbleshooter::GrulkAnimationParameters stateTrigger,
               std::shared_ptr<const anim::AnimatorController> animator);

    // Shows the character's model template from the collection; CurrentGrulkCharacter becomes the
    // character. None despawns; a character not in the collection, or without a model, shows
    // nothing new (logged).
    void Spawn(kq::qb::bubbleshooter::GrulkCharacter character, kq::qb::bubbleshooter::GrulkAnimationParameters stateTrigger) override;
    // Shows the template; CurrentGrulkCharacter stays as it is. Returns the model, or null.
    engine::GameObject* Spawn(const engine::Template& source, kq::qb::bubbleshooter::GrulkAnimationParameters stateTrigger);
    // Holds the model in that animator state at that normalised time; false when there is none.
    bool GoToAnimationFrame(const std::string& animationName, float animationTime);
    void SetAnimationTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters trigger) override;
    void Despawn();

    kq::qb::bubbleshooter::GrulkCharacter CurrentGrulkCharacter() const { return current_; }
    void SetCurrentGrulkCharacter(kq::qb::bubbleshooter::GrulkCharacter character) { current_ = character; }
    // The shown model's view, or null.
    kq::qb::bubbleshooter::GrulkView* View() const;
    framework::UI3DObjectRenderer* ObjectRenderer() const;
    engine::Transform& RendererTransform() override { return GetTransform(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RenderNextFrame();

    IGrulksCollectionService* grulksCollectionService_ = nullptr;
    ModelLookup lookup_;
    framework::TemplateFactory factory_;
    engine::ObjectRef<framework::UI3DObjectRenderer> objectRenderer_;
    engine::ObjectRef<kq::qb::bubbleshooter::GrulkView> grulkView_;
    engine::ObjectRef<engine::GameObject> studio_;
    // The model template last shown by character, kept while its model lives.
    std::shared_ptr<const engine::Template> shownTemplate_;
    kq::qb::bubbleshooter::GrulkCharacter current_ = kq::qb::bubbleshooter::GrulkCharacter::None;
};

// "KQ.QB.UI.Grulk3DRenderer": mode, grulk, entryStateTrigger, renderOnSpawn, renderEveryFrame and
// the studio's reference; injected with the collection and the asset factory.
void RegisterGrulk3DRenderer(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors);

}  // namespace qb::ui::metagame
