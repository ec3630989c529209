#include "presentation/views/kinds/ViewKindRegistration.hpp"

#include "platform/di/MemberInjection.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/kinds/ColoredBubbleViewBehaviour.hpp"
#include "presentation/views/kinds/PowerUpViews.hpp"
#include "presentation/views/kinds/RescueCharacterBubbleViewBehaviour.hpp"

namespace kq::qb::bubbleshooter {

namespace {
template <class T>
void RegisterView(engine::ComponentRegistry& registry, const char* shortName) {
    registry.Register<T>(std::string("KQ.QB.BubbleShooter.EntityView.") + shortName);
    di::MemberInjectors::Register<T>();
}
}  // namespace

void RegisterEntityViewComponents(engine::ComponentRegistry& registry) {
    // The views' templates carry board colliders; the collider classes may be registered already.
    if (!registry.Contains("Physics2D.CircleCollider2D")) physics2d::RegisterColliderComponents(registry);
    RegisterView<views::coloredbubble::ColoredBubbleViewBehaviour>(registry, "ColoredBubbleViewBehaviour");
    RegisterView<views::ColorBombViewBehaviour>(registry, "ColorBombViewBehaviour");
    RegisterView<views::ColorRemoverViewBehaviour>(registry, "ColorRemoverViewBehaviour");
    RegisterView<views::ClearVisibleRackViewBehaviour>(registry, "ClearVisibleRackViewBehaviour");
    RegisterView<views::MultiMatcherViewBehaviour>(registry, "MultiMatcherViewBehaviour");
    RegisterView<views::rescuecharacter::RescueCharacterBubbleViewBehaviour>(registry, "RescueCharacterBubbleViewBehaviour");
}

void RegisterEntityViewClasses(lib::registry::ClassRegistry& classes) { RegisterEntityViewConfigurations(classes); }

}  // namespace kq::qb::bubbleshooter
