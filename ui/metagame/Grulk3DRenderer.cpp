/*
 * Shows one character's animated model inside a screen by driving a UI3DObjectRenderer on the same
 * object. A model source, either the asset factory's or one set directly, supplies templates by
 * name and instances of them. Waking finds the object renderer and moves the studio out into the
 * world, and starting makes the configured spawn. A spawn by character resolves the collection
 * entry to a template and passes it to the template spawn, which records the model's GrulkView for
 * the later animation calls. Objects that may be destroyed meanwhile are held through ObjectRefs
 * and looked up again at each use.
 */
#include "ui/metagame/Grulk3DRenderer.hpp"

#include "foundation/assets/AssetFactory.hpp"
#include "level/grulk/GrulkView.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace qb::ui::metagame {

namespace {

using kq::qb::bubbleshooter::GrulkAnimationParameters;
using kq::qb::bubbleshooter::GrulkCharacter;
using kq::qb::bubbleshooter::GrulkView;

// The next free place for a studio; each renderer takes its own.
float NextStudioX() {
    // Shared by all renderers and never counted down, so a place is not used twice: the first
    // studio stands at x = 100000, the second at 100100, the third at 100200, even when earlier
    // ones are gone.
    static int studios = 0;
    return Grulk3DRenderer::StudioOriginX + Grulk3DRenderer::StudioSpacing * static_cast<float>(studios++);
}

}  // namespace

// Without an asset factory the model source stays as it was, so one given earlier through
// SetModelSource survives. The two lambdas keep the raw factory pointer, so the factory must
// outlive their use here.
void Grulk3DRenderer::Construct(IGrulksCollectionService* grulksCollectionService, kq::lib::assetbundles::AssetFactory* assetFactory) {
    grulksCollectionService_ = grulksCollectionService;
    if (assetFactory == nullptr) return;
    SetModelSource([assetFactory](const std::string& name) { return assetFactory->GetAsset<engine::Template>(name); },
                   [assetFactory](const engine::Template& t, engine::Transform& parent) -> engine::GameObject& {
                       return assetFactory->Instantiate(t, &parent);
                   });
}

// Works before or after waking: once the object renderer is known it gets the new factory at once,
// otherwise Awake hands it over.
void Grulk3DRenderer::SetModelSource(ModelLookup lookup, framework::TemplateFactory factory) {
    lookup_ = std::move(lookup);
    factory_ = std::move(factory);
    if (framework::UI3DObjectRenderer* renderer = objectRenderer_.Get()) renderer->Construct(factory_);
}

// Only stores the values. Start reads the character and trigger, while the animator is applied at
// every later spawn too.
void Grulk3DRenderer::Setup(GrulkCharacter character, GrulkAnimationParameters stateTrigger,
                            std::shared_ptr<const anim::AnimatorController> animator) {
    grulk = character;
    entryStateTrigger = stateTrigger;
    overriddenAnimator = std::move(animator);
}

// Must run before any spawn, since objectRenderer_ is empty until then and a template spawn
// returns null without it.
void Grulk3DRenderer::Awake() {
    objectRenderer_ = engine::ObjectRef<framework::UI3DObjectRenderer>(GetGameObject().GetComponent<framework::UI3DObjectRenderer>());
    framework::UI3DObjectRenderer* renderer = objectRenderer_.Get();
    if (renderer == nullptr) {
        engine::Log::Error("Grulk3DRenderer \"" + GetGameObject().Name() + "\" has no UI3DObjectRenderer on its object");
    } else if (factory_) {
        renderer->Construct(factory_);
    }
    // Until the first model is drawn the image shows nothing (a raw image without a texture is
    // drawn as a white box).
    if (auto* image = GetGameObject().GetComponent<::ui::RawImage>(); image != nullptr && image->Texture() == nullptr) {
        image->SetTexture(std::make_shared<render::Texture2D>(1, 1));
    }
    if (studio != nullptr) {
        // Kept as a reference besides the raw pointer, so that OnDestroy can tell whether the
        // studio still exists.
        studio_ = studio->Ref();
        engine::Transform& t = studio->GetTransform();
        // Detaching comes first: with no parent, the local position, rotation and scale set below
        // are world values, free of the canvas's scale.
        t.SetParent(nullptr, false);
        t.SetLocalPosition({NextStudioX(), 0.0f, 0.0f});
        t.SetLocalRotation(engine::Quaternion::Identity());
        t.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Both known modes return from the switch even when they have nothing to spawn, so only an unknown
// value, such as 2, reaches the error below.
void Grulk3DRenderer::Start() {
    switch (mode) {
        case Modes::CustomPrefab:
            if (customTemplate != nullptr) Spawn(*customTemplate, entryStateTrigger);
            return;
        case Modes::GrulkPrefab:
            if (grulk != GrulkCharacter::None) Spawn(grulk, entryStateTrigger);
            return;
    }
    // Layout data with a mode we do not know: shown as an error, and nothing is spawned.
    engine::Log::Error("Grulk3DRenderer \"" + GetGameObject().Name() + "\": mode " + std::to_string(static_cast<int>(mode)) +
                       " is out of range");
}

void Grulk3DRenderer::Spawn(GrulkCharacter character, GrulkAnimationParameters stateTrigger) {
    // None shows no one, as at start.
    if (character == GrulkCharacter::None) {
        Despawn();
        return;
    }
    // A missing service is treated like a missing entry. Both return before current_ is changed,
    // so the earlier character and its model stay.
    const Grulk* entry = grulksCollectionService_ != nullptr ? grulksCollectionService_->GetGrulk(character) : nullptr;
    if (entry == nullptr) {
        engine::Log::Error("Grulk3DRenderer: character " + std::to_string(static_cast<int>(character)) + " is not in the collection");
        return;
    }
    current_ = entry->Character;
    std::shared_ptr<const engine::Template> model = lookup_ ? lookup_(entry->Prefab) : nullptr;
    if (model == nullptr) {
        engine::Log::Error("Grulk3DRenderer: the model \"" + entry->Prefab + "\" of character " +
                           std::to_string(static_cast<int>(character)) + " cannot be loaded");
        return;
    }
    // The member shares ownership of the template, so it stays loaded after the local pointer goes
    // out of scope.
    shownTemplate_ = model;
    Spawn(*model, stateTrigger);
}

// The view reference is replaced on every spawn that reaches the object renderer. With no model,
// or a model without a GrulkView, it becomes empty: GoToAnimationFrame then returns false,
// triggers are ignored and the drawing in Update stops.
engine::GameObject* Grulk3DRenderer::Spawn(const engine::Template& source, GrulkAnimationParameters stateTrigger) {
    framework::UI3DObjectRenderer* renderer = objectRenderer_.Get();
    if (renderer == nullptr) return nullptr;
    engine::GameObject* model = renderer->Spawn(source);
    GrulkView* view = model != nullptr ? model->GetComponent<GrulkView>() : nullptr;
    grulkView_ = engine::ObjectRef<GrulkView>(view);
    if (view != nullptr) {
        // The replacement controller goes in before the entry trigger, so the trigger is set on a
        // view that already has the controller it is meant for.
        if (overriddenAnimator != nullptr) view->SetAnimatorController(overriddenAnimator);
        if (stateTrigger != GrulkAnimationParameters::None) view->SetEntryStateTrigger(stateTrigger);
    }
    if (renderOnSpawn) StartRoutine(RenderNextFrame());
    return model;
}

bool Grulk3DRenderer::GoToAnimationFrame(const std::string& animationName, float animationTime) {
    GrulkView* view = grulkView_.Get();
    return view != nullptr && view->GoToAnimationFrame(animationName, animationTime);
}

void Grulk3DRenderer::SetAnimationTrigger(GrulkAnimationParameters trigger) {
    if (GrulkView* view = grulkView_.Get()) view->SetAnimationTrigger(trigger);
}

// Clears the view reference before the object renderer removes the model, so animation calls made
// afterwards do nothing.
void Grulk3DRenderer::Despawn() {
    current_ = GrulkCharacter::None;
    grulkView_ = {};
    if (framework::UI3DObjectRenderer* renderer = objectRenderer_.Get()) renderer->Despawn();
}

GrulkView* Grulk3DRenderer::View() const { return grulkView_.Get(); }

framework::UI3DObjectRenderer* Grulk3DRenderer::ObjectRenderer() const { return objectRenderer_.Get(); }

// Draws only while the model has a live GrulkView. A custom template without one is not redrawn
// each frame, but renderOnSpawn still draws it once.
void Grulk3DRenderer::Update() {
    framework::UI3DObjectRenderer* renderer = objectRenderer_.Get();
    if (renderer == nullptr) return;
    if (renderEveryFrame && grulkView_.Get() != nullptr) renderer->Render();
}

// The object renderer is looked up after the wait, not before, because a pointer taken earlier
// could be stale one frame later.
engine::Routine Grulk3DRenderer::RenderNextFrame() {
    co_await engine::NextFrame{};
    // The object renderer may have gone meanwhile.
    if (framework::UI3DObjectRenderer* renderer = objectRenderer_.Get()) renderer->Render();
}

// The studio no longer has a parent after waking, so destroying the screen does not take it along
// and it has to be destroyed here. It is skipped when already gone or when its destruction has
// been requested.
void Grulk3DRenderer::OnDestroy() {
    if (engine::GameObject* placed = studio_.Get()) {
        if (!placed->DestroyRequested()) placed->Manager().Destroy(*placed);
    }
}

// A repeated call returns at once, so the injector is added only once. The plain fields are read
// from the layout's JSON; the studio is read in the linker because resolving it needs the
// template's references. customTemplate and overriddenAnimator are not read here and have to be
// set from code.
void RegisterGrulk3DRenderer(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    if (registry.Contains(Grulk3DRenderer::FullName)) return;
    injectors.Add<Grulk3DRenderer>();
    registry.Register<Grulk3DRenderer>(Grulk3DRenderer::FullName, [](Grulk3DRenderer& r, const nlohmann::json& f) {
        engine::ReadField(f, "mode", r.mode);
        engine::ReadField(f, "grulk", r.grulk);
        engine::ReadField(f, "entryStateTrigger", r.entryStateTrigger);
        engine::ReadField(f, "renderOnSpawn", r.renderOnSpawn);
        engine::ReadField(f, "renderEveryFrame", r.renderEveryFrame);
    });
    registry.SetLinker<Grulk3DRenderer>(Grulk3DRenderer::FullName,
                                        [](Grulk3DRenderer& r, const nlohmann::json& f, const engine::TemplateRefs& refs) {
                                            if (f.contains("studio")) r.studio = engine::ReadRefObject(f, "studio", refs);
                                        });
}

}  // namespace qb::ui::metagame
