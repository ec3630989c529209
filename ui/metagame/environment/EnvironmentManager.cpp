/*
 * Builds the metagame's 3D world from its configuration and moves the camera target as the player
 * slides between panels. Initialize creates the rig and the scene parts, lines the rig up with the
 * village part's platform, and then subscribes to the panel position signal. From then on a signal
 * selects the current part and its neighbour, and the target is placed between their camera
 * positions. The order of the parts in the list decides which ones are neighbours.
 */
#include "ui/metagame/environment/EnvironmentManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/QuaternionLerp.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "ui/metagame/IVillagePanel.hpp"

namespace qb::ui::metagame {


EnvironmentManager::EnvironmentManager(di::SignalBus& signalBus, kq::lib::configuration::ConfigsProvider* configsProvider,
                                       INamedTemplateFactory& assetFactory, engine::ComponentRegistry* components)
    : signalBus_(signalBus), configsProvider_(configsProvider), assetFactory_(assetFactory), components_(components) {}

EnvironmentManager::~EnvironmentManager() { Dispose(); }

// The bus holds a pointer to this object, so the destructor comes here too; the flag makes a
// second call harmless.
void EnvironmentManager::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    signalBus_.TryUnsubscribe<MetagamePanelsPositionChangedSignal>(this, &EnvironmentManager::OnPanelsPositionChanged);
}

// A positive shift leads to the previous part, otherwise to the next. With 5 parts and current 2,
// a shift of 0.3 gives 1 and -0.3 gives 3; at index 0, 0.3 stays at 0. The inner max keeps the
// clamp's bounds valid when count is 0.
int EnvironmentManager::NeighbourIndex(int current, float shift, int count) {
    const int neighbour = shift > 0.0f ? current - 1 : current + 1;
    return std::clamp(neighbour, 0, std::max(0, count - 1));
}

void EnvironmentManager::Initialize() {
    if (subscribed_) return;  // built once per visit
    if (!configuration_ && configsProvider_ != nullptr)
        configuration_ = configsProvider_->Get<EnvironmentConfiguration>();
    // Returns before subscribed_ is set, so a later call can try again.
    if (!configuration_) {
        engine::Log::Error("Environment: no EnvironmentConfiguration; the world stays empty");
        return;
    }
    // Has to precede the loop over the parts, which passes the resolved panel type to the
    // controllers.
    if (components_ != nullptr) configuration_->ResolveCanvasTypes(*components_);
    render::ShaderGlobals::SetGlobalTexture(render::Shader::PropertyToID(kMatCapProperty), configuration_->matcap);

    engine::GameObject* rig =
        assetFactory_.Instantiate(configuration_->cameraViewPrefab, {}, engine::Quaternion::Identity(), nullptr);
    if (auto* view = rig != nullptr ? rig->GetComponent<MetagameCameraRigView>() : nullptr) {
        cameraView_ = engine::ObjectRef<MetagameCameraRigView>(view);
    } else {
        engine::Log::Error("Environment: the camera rig \"" + configuration_->cameraViewPrefab + "\" has no MetagameCameraRigView");
    }

    for (const auto& part : configuration_->sceneControllers) {
        engine::GameObject* object = assetFactory_.Instantiate(part.Prefab, {}, engine::Quaternion::Identity(), nullptr);
        auto* controller = object != nullptr ? object->GetComponent<BaseEnvironmentSceneController>() : nullptr;
        // A part that fails is left out and the list closes up: if the third of five fails, the
        // second and fourth become neighbours.
        if (controller == nullptr) {
            engine::Log::Error("Environment: the scene part \"" + part.Prefab + "\" has no scene controller");
            continue;
        }
        controller->Initialize(part.CanvasType());
        sceneControllers_.emplace_back(controller);
    }

    for (const auto& part : sceneControllers_) {
        if (part.Get() == nullptr || part->CanvasType() != IVillagePanel::TypeId) continue;
        if (auto* chapter = dynamic_cast<ChapterSceneController*>(part.Get())) {
            chapterSceneController_ = engine::ObjectRef<ChapterSceneController>(chapter);
            chapter->OnChapterPlatformViewUpdated.push_back([this](IChapterPlatformView*) { OnChapterPlatformViewUpdated(); });
            // The parts were initialized before this listener was added, so the first alignment is
            // made by hand.
            OnChapterPlatformViewUpdated();
        }
        break;
    }
    // Subscribing comes last, so the handler finds the rig and the parts already in place.
    signalBus_.Subscribe<MetagamePanelsPositionChangedSignal>(this, &EnvironmentManager::OnPanelsPositionChanged);
    subscribed_ = true;
}

void EnvironmentManager::OnChapterPlatformViewUpdated() {
    auto* rig = cameraView_.Get();
    auto* chapter = chapterSceneController_.Get();
    if (rig == nullptr || chapter == nullptr) return;
    // The chapter's platform place, or the part's own when the level has no platform.
    rig->AlignWithTransform(chapter->CameraPosition());
    rig->AlignWithTarget();
}

void EnvironmentManager::OnPanelsPositionChanged(const MetagamePanelsPositionChangedSignal& signal) {
    const int count = static_cast<int>(sceneControllers_.size());
    if (count < 2) return;
    auto* rig = cameraView_.Get();
    if (rig == nullptr || rig->CameraTarget() == nullptr) return;
    int index = -1;
    for (int i = 0; i < count; ++i) {
        const auto* part = sceneControllers_[static_cast<size_t>(i)].Get();
        if (part != nullptr && part->CanvasType() == signal.CurrentCanvasController()) {
            index = i;
            break;
        }
    }
    // The set remembers reported panel names, so repeated signals for the same panel log one
    // error.
    if (index < 0) {
        // A panel without a scene part: the camera stays where it is.
        if (missingPanelsLogged_.insert(signal.CurrentCanvasController()).second)
            engine::Log::Error("Environment: no scene part for the panel " + signal.CurrentCanvasController());
        return;
    }
    auto* current = sceneControllers_[static_cast<size_t>(index)].Get();
    auto* neighbour = sceneControllers_[static_cast<size_t>(NeighbourIndex(index, signal.Shift(), count))].Get();
    if (current == nullptr || neighbour == nullptr) return;
    // The size of the shift is the fraction of the way to the neighbour: at index 2 of 5, a shift
    // of -0.25 puts the target a quarter of the way from part 2 to part 3. Beyond 1 it stops at
    // the neighbour. At either end the neighbour is the current part itself, so the target holds
    // still.
    const float t = std::clamp(std::fabs(signal.Shift()), 0.0f, 1.0f);
    const engine::Transform& from = current->CameraPosition();
    const engine::Transform& to = neighbour->CameraPosition();
    rig->CameraTarget()->SetPositionAndRotation(engine::Vector3::Lerp(from.Position(), to.Position(), t),
                                                engine::Nlerp(from.Rotation(), to.Rotation(), t));
}

}  // namespace qb::ui::metagame
