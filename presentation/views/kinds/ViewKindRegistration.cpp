/*
 * Makes the entity view classes known by name to the component registry and hands the view
 * configurations to the class registry. Each view type passes through one template helper, which
 * pairs its registry name with its member injection. The collider classes come first, and only
 * when the registry lacks them, so this can run before or after other code that registers them.
 */
#include "presentation/views/kinds/ViewKindRegistration.hpp"

#include "platform/di/MemberInjection.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/kinds/BlockerViews.hpp"
#include "presentation/views/kinds/ColoredBubbleViewBehaviour.hpp"
#include "presentation/views/kinds/HazardViews.hpp"
#include "presentation/views/kinds/PowerUpViews.hpp"
#include "presentation/views/kinds/RescueCharacterBubbleViewBehaviour.hpp"
#include "presentation/views/kinds/SpecialBubbleViews.hpp"

namespace kq::qb::bubbleshooter {

namespace {
// The name is passed as text, so the C++ namespace plays no part in it:
// views::hopperthief::HopperThiefViewBehaviour becomes
// "KQ.QB.BubbleShooter.EntityView.HopperThiefViewBehaviour". Renaming a class here leaves its
// registered name as it was until the text changes too.
template <class T>
void RegisterView(engine::ComponentRegistry& registry, const char* shortName) {
    registry.Register<T>(std::string("KQ.QB.BubbleShooter.EntityView.") + shortName);
    // Goes with the registration above for the same T, so a view kind added through this helper
    // cannot get a name without its injector.
    di::MemberInjectors::Register<T>();
}
}  // namespace

void RegisterEntityViewComponents(engine::ComponentRegistry& registry) {
    // The views' templates carry board colliders; the collider classes may be registered already.
    if (!registry.Contains("Physics2D.CircleCollider2D")) physics2d::RegisterColliderComponents(registry);
    // A new view kind needs its own line here. Short names have to differ, since the prefix is the
    // same for all of them.
    RegisterView<views::coloredbubble::ColoredBubbleViewBehaviour>(registry, "ColoredBubbleViewBehaviour");
    RegisterView<views::ColorBombViewBehaviour>(registry, "ColorBombViewBehaviour");
    RegisterView<views::ColorRemoverViewBehaviour>(registry, "ColorRemoverViewBehaviour");
    RegisterView<views::ClearVisibleRackViewBehaviour>(registry, "ClearVisibleRackViewBehaviour");
    RegisterView<views::MultiMatcherViewBehaviour>(registry, "MultiMatcherViewBehaviour");
    RegisterView<views::rescuecharacter::RescueCharacterBubbleViewBehaviour>(registry, "RescueCharacterBubbleViewBehaviour");
    RegisterView<views::hopperthief::HopperThiefViewBehaviour>(registry, "HopperThiefViewBehaviour");
    RegisterView<views::spawner::SpawnerBehaviour>(registry, "SpawnerBehaviour");
    RegisterView<views::rotatorhazard::RotatorHazardViewBehaviour>(registry, "RotatorHazardViewBehaviour");
    RegisterView<views::staticblocker::StaticBlockerBehaviour>(registry, "StaticBlockerBehaviour");
    RegisterView<views::stateswitcher::StateSwitcherViewBehaviour>(registry, "StateSwitcherViewBehaviour");
    RegisterView<views::activeblocker::ActiveBlockerBehaviour>(registry, "ActiveBlockerBehaviour");
    RegisterView<views::hazardousblocker::HazardousBlockerBehaviour>(registry, "HazardousBlockerBehaviour");
    RegisterView<views::collectiblebubble::CollectibleBubbleViewBehaviour>(registry, "CollectibleBubbleViewBehaviour");
    RegisterView<views::colorcopier::ColorCopierViewBehaviour>(registry, "ColorCopierViewBehaviour");
    RegisterView<views::durablebubble::DurableBubbleViewBehaviour>(registry, "DurableBubbleViewBehaviour");
    RegisterView<views::hiddenbubble::HiddenBubbleViewBehaviour>(registry, "HiddenBubbleViewBehaviour");
}

// Touches the class registry alone; the components above need their own call.
void RegisterEntityViewClasses(lib::registry::ClassRegistry& classes) { RegisterEntityViewConfigurations(classes); }

}  // namespace kq::qb::bubbleshooter
