/*
 * Spawns scenery, platforms and character models from named templates, and tells the camera where
 * to stand for them. Services arrive through Construct and are only stored or subscribed to there;
 * the objects are made in Initialize, so Construct has to run first or a part finds no template
 * factory and builds nothing. The chapter and event parts keep their platform as a raw pointer
 * paired with an ObjectRef, and camera lookups follow the pointer only while the reference still
 * resolves, falling back to the part's own camera position. Scrolling and chapter changes arrive
 * later, through a signal and a direct call, and work on what Initialize left behind.
 */
#include "ui/metagame/environment/EnvironmentSceneControllers.hpp"

#include <set>

#include "backend/inventory/PlayFabExtensions.hpp"
#include "foundation/backend/GachaItem.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/selection/IEventFunnelProgressProvider.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/SmoothDamp.hpp"
#include "platform/engine/Time.hpp"
#include "ui/metagame/environment/GrulkAnimationController.hpp"

namespace qb::ui::metagame {

namespace {
constexpr engine::Vector3 kOrigin{};
}

// ---- The rig ----

void MetagameCameraRigView::AlignWithTransform(const engine::Transform& transform) {
    // Moves only the target; the camera keeps its place until AlignWithTarget is called. A rig
    // without a target ignores the call.
    if (auto* target = CameraTarget()) target->SetPositionAndRotation(transform.Position(), transform.Rotation());
}

void MetagameCameraRigView::AlignWithTarget() {
    auto* target = CameraTarget();
    auto* camera = CameraTransform();
    // Both references are optional, so a rig with either one missing leaves the camera where it
    // is.
    if (target == nullptr || camera == nullptr) return;
    camera->SetPositionAndRotation(target->Position(), target->Rotation());
}

// ---- Every part ----

engine::Transform& BaseEnvironmentSceneController::OwnCameraPosition() {
    if (auto* own = cameraPosition.Get()) return *own;
    return GetGameObject().GetTransform();
}

engine::Transform& BaseEnvironmentSceneController::CameraPosition() { return OwnCameraPosition(); }

void StaticEnvironmentSceneController::Initialize(const std::string& canvasType) {
    BaseEnvironmentSceneController::Initialize(canvasType);
    // An empty prefab name means the part has no transition object. The canvas type is already
    // stored by then, so it is set even without a factory.
    if (templates_ == nullptr || transitionPrefab.empty()) return;
    engine::Transform& part = GetGameObject().GetTransform();
    // The configured position is handed over as it stands with no rotation, unlike the collection
    // part, which first converts its position through the part's transform.
    templates_->Instantiate(transitionPrefab, transitionInstancePosition, engine::Quaternion::Identity(), &part);
}

// ---- The collection's backdrop ----

void CollectionSceneController::Construct(di::SignalBus* signalBus, INamedTemplateFactory* templates) {
    signalBus_ = signalBus;
    templates_ = templates;
    // Subscribed here rather than in Initialize, so a scroll signal can come before the backdrop
    // exists. That is harmless: the handler only stores the list position, and Update does the
    // moving. OnDestroy has to undo this, as the handler is bound to this object.
    if (signalBus_ != nullptr)
        signalBus_->Subscribe<UpdateGrulkCollectionScrollRectSignal>(this, &CollectionSceneController::OnScrolled);
}

void CollectionSceneController::OnDestroy() {
    if (signalBus_ != nullptr)
        signalBus_->TryUnsubscribe<UpdateGrulkCollectionScrollRectSignal>(this, &CollectionSceneController::OnScrolled);
}

void CollectionSceneController::Initialize(const std::string& canvasType) {
    BaseEnvironmentSceneController::Initialize(canvasType);
    engine::Transform& part = GetGameObject().GetTransform();
    if (templates_ != nullptr && !transitionPrefab.empty()) {
        // The configured position is relative to the part, so it is converted with the part's
        // transform, and the object takes the part's rotation.
        templates_->Instantiate(transitionPrefab, part.TransformPoint(transitionInstancePosition), part.Rotation(), &part);
    }
    auto* scenes = engine::SceneManager::Current();
    // Without a scene manager there is no scrolling root, and ApplyPosition then returns early on
    // every update.
    if (scenes == nullptr) return;
    engine::GameObject& root = scenes->CreateObject(kScrollingRootName, part);
    root.GetTransform().SetLocalPosition(kOrigin);
    scrollingRoot_ = engine::ObjectRef<engine::Transform>(root.GetTransform());
    if (templates_ != nullptr && !backgroundTilePrefab.empty()) {
        engine::Transform& rootTransform = root.GetTransform();
        // The tile hangs under the scrolling root, so moving the root's local height carries the
        // tile along while its offset from the root stays as configured.
        templates_->Instantiate(backgroundTilePrefab, rootTransform.TransformPoint(rootPosition), rootTransform.Rotation(),
                                &rootTransform);
    }
    // The list is taken to start at its top. The instant placement puts the root at that height at
    // once, so the backdrop does not glide in from the origin on the first frames.
    verticalPosition_ = 1.0f;
    ApplyPosition(true, 0.0f);
}

float CollectionSceneController::TargetHeight() const {
    // Linear between the two ends: with a range of x = 2 and y = 10, list position 1 gives 2,
    // position 0 gives 10, and 0.25 gives 10 + (2 - 10) * 0.25 = 8. A list pulled past its ends,
    // say to 1.25, carries on along the same line to 0.
    return verticalPositionRange.y + (verticalPositionRange.x - verticalPositionRange.y) * verticalPosition_;
}

void CollectionSceneController::Update() { ApplyPosition(false, engine::Time::DeltaTime()); }

void CollectionSceneController::ApplyPosition(bool instant, float deltaTime) {
    auto* root = scrollingRoot_.Get();
    if (root == nullptr) return;
    const float target = TargetHeight();
    // Smoothing starts from the root's present height, and velocity_ carries the speed from one
    // frame to the next, so a target that changes midway bends the motion instead of restarting
    // it.
    const float y = instant ? target
                            : engine::SmoothDamp(root->LocalPosition().y, target, velocity_, verticalPositionSmoothTime,
                                                 deltaTime);
    root->SetLocalPosition({0.0f, y, 0.0f});
}

// ---- The Village's chapter platform ----

void ChapterSceneController::Construct(IChaptersService* chaptersService, INamedTemplateFactory* templates,
                                       kq::qb::level::LevelSelectionService* levelSelectionService,
                                       kq::qb::level::IFunnelProgressProvider* playerProgressService) {
    chaptersService_ = chaptersService;
    templates_ = templates;
    // The provider is asked for at each call rather than stored, so the answer follows the
    // sequence selected at that moment. A null service leaves a provider set earlier in place.
    if (levelSelectionService != nullptr)
        currentProvider_ = [levelSelectionService] { return levelSelectionService->ProgressProvider(); };
    playerProgressService_ = playerProgressService;
}

// Works from the player's current level and normally shows the one after it. With a current level
// of 20 the result is 21; with a chapter just unlocked it stays 20, unless an event sequence is
// being played, which gives 21 again. At the end of the funnel there is no next level, so 20 is
// returned unchanged. Without a progress service the result is 0.
int ChapterSceneController::InitialLevel() const {
    if (playerProgressService_ == nullptr) return 0;
    int level = playerProgressService_->CurrentLevel();
    if (playerProgressService_->HasReachedFunnelEnd()) return level;
    const bool justUnlocked = chaptersService_ != nullptr && chaptersService_->WasChapterJustUnlocked();
    const auto* provider = currentProvider_ ? currentProvider_() : nullptr;
    // The cast of a null provider is null too, so having no known sequence counts as not being in
    // an event.
    const bool inEvent = dynamic_cast<const kq::qb::level::IEventFunnelProgressProvider*>(provider) != nullptr;
    // Right after a chapter's last main level is won the completed chapter stays in view; its
    // unlock sequence moves on to the new one.
    if (!justUnlocked || inEvent) ++level;
    return level;
}

void ChapterSceneController::Initialize(const std::string& canvasType) {
    BaseEnvironmentSceneController::Initialize(canvasType);
    UpdateView(InitialLevel());
}

engine::Transform& ChapterSceneController::CameraPosition() {
    if (platform_ != nullptr && platformObject_.Get() != nullptr) {
        if (auto* position = platform_->CameraPosition()) return *position;
    }
    return OwnCameraPosition();
}

// Returns null on any failure, but still fills in `chapter` when the level belongs to one.
// UpdateView relies on that to make the chapter's transition object even if the platform itself
// could not be made.
IChapterPlatformView* ChapterSceneController::SpawnPlatform(int level, const ChapterProgressionConfiguration** chapter) {
    *chapter = chaptersService_ != nullptr ? chaptersService_->GetChapterProgressionConfiguration(level) : nullptr;
    if (*chapter == nullptr) {
        engine::Log::Warning("Environment: level " + std::to_string(level) +
                             " is in no chapter; the Village shows no new platform");
        return nullptr;
    }
    engine::GameObject* object =
        templates_ != nullptr ? templates_->Instantiate((*chapter)->PlatformPrefab, kOrigin, engine::Quaternion::Identity(), nullptr)
                              : nullptr;
    auto* platform = object != nullptr ? object->GetComponent<IChapterPlatformView>() : nullptr;
    if (platform == nullptr) {
        engine::Log::Warning("Environment: the chapter platform \"" + (*chapter)->PlatformPrefab + "\" cannot be made");
        // The template was made but carries no platform component, so the object is removed again
        // rather than left standing in the scene without an owner.
        if (object != nullptr && engine::SceneManager::Current() != nullptr) engine::SceneManager::Current()->Destroy(*object);
        return nullptr;
    }
    // Done before the platform is returned, so listeners and animations only meet a platform that
    // knows its chapter.
    platform->Initialize(**chapter, (*chapter)->Grulk);
    return platform;
}

// Runs over a copy because adding to the vector during the loop could invalidate its iterators. A
// handler added by another handler is first called at the next raise.
void ChapterSceneController::RaiseUpdated(IChapterPlatformView* platform) {
    const auto handlers = OnChapterPlatformViewUpdated;  // a handler may subscribe more
    for (const auto& handler : handlers) handler(platform);
}

void ChapterSceneController::UpdateView(int level) {
    const ChapterProgressionConfiguration* chapter = nullptr;
    // The members change only on success; after a failed spawn they still describe the previous
    // platform.
    if (IChapterPlatformView* platform = SpawnPlatform(level, &chapter)) {
        platform_ = platform;
        platformObject_ = engine::ObjectRef<engine::Transform>(platform->PlatformTransform());
    }
    if (chapter != nullptr && templates_ != nullptr && !chapter->TransitionPrefab.empty())
        templates_->Instantiate(chapter->TransitionPrefab, kOrigin, engine::Quaternion::Identity(), nullptr);
    // Raised on failure as well: listeners then get the earlier platform again if its object still
    // exists, otherwise null.
    RaiseUpdated(platformObject_.Get() != nullptr ? platform_ : nullptr);
}

void ChapterSceneController::TriggerChapterUnlockTransition(int level) {
    // Taken before the spawn because platform_ is overwritten below, and the outro needs the
    // platform being replaced. It is null if that object is already gone.
    IChapterPlatformView* old = platformObject_.Get() != nullptr ? platform_ : nullptr;
    const ChapterProgressionConfiguration* chapter = nullptr;
    IChapterPlatformView* next = SpawnPlatform(level, &chapter);
    if (next == nullptr) return;  // no chapter for that level: the old platform stays
    // The new platform becomes current at once, so CameraPosition already answers for it during
    // the intro, while listeners hear of it only when the intro reports back.
    platform_ = next;
    platformObject_ = engine::ObjectRef<engine::Transform>(next->PlatformTransform());
    // The callback holds its own reference because platformObject_ may point to a later platform
    // by the time it runs. If this platform has been destroyed meanwhile, nothing is raised.
    engine::ObjectRef<engine::Transform> nextObject(next->PlatformTransform());
    next->PlayChapterUnlockIntroAnimation([this, next, nextObject] {
        if (nextObject.Get() != nullptr) RaiseUpdated(next);
    });
    if (old != nullptr) {
        engine::Transform& oldTransform = old->PlatformTransform();
        old->PlayChapterUnlockOutroAnimation();
        // The transition object is parented to the outgoing platform, so it is made only when
        // there is one. `chapter` cannot be null here, since a successful spawn requires it.
        if (templates_ != nullptr && !chapter->ChapterUnlockTransitionPrefab.empty())
            templates_->Instantiate(chapter->ChapterUnlockTransitionPrefab, kOrigin, engine::Quaternion::Identity(),
                                    &oldTransform);
    }
}

// ---- The Challenges' event platform ----

std::optional<kq::qb::bubbleshooter::GrulkCharacter> LastRewardCharacter(const std::vector<CollectionEventReward>& rewards,
                                                                        const RewardsOfItem& rewardsOf) {
    if (!rewardsOf) return std::nullopt;
    // Both loops run backwards, and the first character found wins. For rewards A (character 1), B
    // (characters 2 and 3) and C (coins only), C yields nothing and B's last item gives character
    // 3; A is never looked up.
    for (auto reward = rewards.rbegin(); reward != rewards.rend(); ++reward) {
        const auto items = rewardsOf(reward->itemId);
        if (!items) continue;  // not in the catalogue, or it grants nothing
        for (auto item = items->rbegin(); item != items->rend(); ++item) {
            if (const auto* stickers = dynamic_cast<const kq::lib::backend::GachaGrulkItem*>(item->get()))
                return stickers->Character();
        }
    }
    return std::nullopt;
}

void EventSceneController::Construct(kq::lib::configuration::ConfigsProvider* configsProvider,
                                     kq::lib::schedulables::SchedulablesManager* schedulablesManager,
                                     INamedTemplateFactory* templates, kq::qb::playfab::InventoryService* inventoryService,
                                     IGrulksCollectionService* grulksCollectionService, di::SignalBus* signalBus) {
    if (inventoryService != nullptr) {
        // A reward's items: its catalogue item's bundle, when the item is in the catalogue.
        rewardsOf_ = [inventoryService](const std::string& itemId) -> std::optional<kq::qb::playfab::GachaItemList> {
            // The catalogue is read at each lookup, so one that arrives after Construct is still
            // found.
            const auto& catalog = inventoryService->Catalog();
            if (!catalog) return std::nullopt;
            const auto found = catalog->find(itemId);
            if (found == catalog->end()) return std::nullopt;
            return kq::lib::playfab::Extensions::GetRewards(found->second);
        };
    }
    configsProvider_ = configsProvider;
    schedulablesManager_ = schedulablesManager;
    templates_ = templates;
    grulksCollectionService_ = grulksCollectionService;
    signalBus_ = signalBus;
}

// Overrides the services: once activeEvent_ is set, the schedules are no longer asked, even if it
// returns null. Call it after Construct, which would otherwise replace the reward lookup when
// given an inventory service.
void EventSceneController::UseSources(std::function<std::shared_ptr<ICollectionEventData>()> activeEvent,
                                      std::shared_ptr<const CollectionEventsUiConfiguration> configuration,
                                      RewardsOfItem rewardsOf) {
    activeEvent_ = std::move(activeEvent);
    configuration_ = std::move(configuration);
    rewardsOf_ = std::move(rewardsOf);
}

void EventSceneController::Initialize(const std::string& canvasType) {
    BaseEnvironmentSceneController::Initialize(canvasType);
    // Initialize may run again, so the platform of the earlier run is removed first.
    if (auto* old = platformObject_.Get(); old != nullptr && engine::SceneManager::Current() != nullptr)
        engine::SceneManager::Current()->Destroy(*old);
    // Cleared before the new attempt, because CreatePlatform can return early and CameraPosition
    // must then fall back to the part's own position.
    platform_ = nullptr;
    std::shared_ptr<ICollectionEventData> collectionEvent;
    if (activeEvent_) {
        collectionEvent = activeEvent_();
    } else if (schedulablesManager_ != nullptr) {
        collectionEvent = schedulablesManager_->GetActiveSchedulable<ICollectionEventData>();
        // A teaser counts only when no event is active.
        if (!collectionEvent) collectionEvent = schedulablesManager_->GetActiveTeaser<ICollectionEventData>();
    }
    // Loaded once and kept, so later runs reuse the same settings.
    if (!configuration_ && configsProvider_ != nullptr)
        configuration_ = configsProvider_->Get<CollectionEventsUiConfiguration>();
    CreatePlatform(collectionEvent.get());
}

engine::Transform& EventSceneController::CameraPosition() {
    if (platform_ != nullptr && platformObject_.Get() != nullptr) {
        if (auto* position = platform_->CameraPosition()) return *position;
    }
    return OwnCameraPosition();
}

void EventSceneController::CreatePlatform(const ICollectionEventData* collectionEvent) {
    // With no event running or teased, the Cupcake platform is shown as a default, without a
    // character.
    const auto type = collectionEvent != nullptr ? collectionEvent->CollectibleType() : CollectibleKind::Cupcake;
    const auto* entry = configuration_ ? configuration_->GetConfiguration(type) : nullptr;
    if (entry == nullptr || templates_ == nullptr) {
        engine::Log::Warning("Environment: no event platform for collectible type " +
                             std::string(engine::EnumNames<CollectibleKind>::Name(type)));
        return;
    }
    engine::GameObject* object =
        templates_->Instantiate(entry->MetagamePlatformPrefab, kOrigin, engine::Quaternion::Identity(), nullptr);
    platform_ = object != nullptr ? object->GetComponent<IEventPlatformView>() : nullptr;
    if (platform_ == nullptr) return;
    platformObject_ = engine::ObjectRef<engine::GameObject>(object);
    if (collectionEvent == nullptr) return;
    if (!rewardsOf_) return;
    const auto character = LastRewardCharacter(collectionEvent->Rewards(), rewardsOf_);
    if (!character) return;  // no reward grants a character: the platform stays empty
    const Grulk* grulk = grulksCollectionService_ != nullptr ? grulksCollectionService_->GetGrulk(*character) : nullptr;
    if (grulk == nullptr || grulk->Prefab.empty()) return;
    engine::Transform* container = platform_->GrulkContainer();
    // A platform without a dedicated container carries the character on its own transform.
    if (container == nullptr) container = &platform_->PlatformTransform();
    engine::GameObject* model = templates_->Instantiate(grulk->Prefab, container->Position(), container->Rotation(), container);
    if (model == nullptr) return;
    if (auto* view = model->GetComponent<kq::qb::bubbleshooter::GrulkView>())
        view->SetEntryStateTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters::EnterCharacterCustomisation);
    // The local position, rotation and scale are reset after parenting, so the model sits exactly
    // on its container whatever offsets its template brought along.
    model->GetTransform().SetLocalPosition(kOrigin);
    model->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    model->GetTransform().SetLocalScale(engine::Vector3::One());
    // The controller is added at run time and gets its signal bus by hand through Construct.
    model->AddComponent<GrulkAnimationController>().Construct(signalBus_);
    grulkModel_ = engine::ObjectRef<engine::GameObject>(model);
}

}  // namespace qb::ui::metagame
