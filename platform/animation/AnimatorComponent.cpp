#include "platform/animation/AnimatorComponent.hpp"

#include "platform/engine/Time.hpp"

namespace anim {

void AnimatorComponent::Update() { animator_->Update(engine::Time::DeltaTime()); }

}  // namespace anim
