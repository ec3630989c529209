#pragma once
// The level's drawn scene views that templates name, registered with the component registry and
// (where they are injected) with the member injectors:
//   "KQ.QB.BubbleShooter.EscortObjectView"    fields: movementDurationPerWaypoint, minMovementDuration,
//       maxMovementDuration, easing (number), startPosition, regularColor, ghostingColor; references:
//       "animator" {"ref"} (default: the object's own animator), "ghostingRenderers" [{"ref"}, ...]
//   "KQ.QB.BubbleShooter.EscortCharacterView" fields: extraIdleIntervalMin, extraIdleIntervalMax;
//       references: "animator" (default: the object's own), "meshRenderer", "eyesTracker",
//       "escortObjectHighFiveAnchor" (default: the child "EscortObjectHighFiveAnchor", else the object)
//   "KQ.QB.BubbleShooter.EyesTracker"         fields: transitionTime; references: "viewer",
//       "elements" [{"ref", "horizontalLimitAngle", "verticalLimitAngle"}, ...]
//   "KQ.QB.BubbleShooter.TimeView"            references: "time" (a label), "progressRenderer"
//   "KQ.QB.BubbleShooter.EscortObjectPositionUI" references: "rowText" (a label)
//   "KQ.QB.BubbleShooter.LevelCompletePopupView" fields: fadeInDelay, fadeInTime, fadeOutDelay,
//       fadeOutTime, timeScale; references: "fadeImages" [{"ref"}, ...] (interface images)
//   the aim line's and the blur's views (RegisterAimLineComponents, AimLineViews.hpp, BlurTransitionView.hpp)
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::bubbleshooter {

void RegisterSceneViewComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
