#pragma once
// The art components that templates may name, with their data fields. Links to other objects
// are paths from the component's object (see TemplateReferences.hpp), resolved when it wakes.
//   "SimpleTwoBoneIK"   start, mid, end, upVec, handle (paths), weightDriver (path to the object
//                       carrying the IKGrounder), endMatchesHandleRotation, startDefaultRotation,
//                       midDefaultRotation, endDefaultRotation, weight
//   "IKGrounder"        position, innerRadius, outerRadius
//   "TwoBoneIK"         boneChain (array of paths), endEffector, upVector (paths), solutionAxis,
//                       sign (integers), mirror, _weight
//   "IKUpVecPosition"   boneChain (array of paths), offset
//   "Follow"            parent (path), translation, tx, ty, tz, rotation, rx, ry, rz
//   "CreateTilingMesh"  PointCount, CreateMeshNow
//   "KQ.Lib.Tools.AnimationToTexture.ShowMeshStats"  no fields
// The rig solvers, the grounder and Follow do their per-frame work in LateUpdate, after the
// animation of the frame: the frame's late hook calls it, in the order the components were made.
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::art {

void RegisterArtComponents(engine::ComponentRegistry& registry);

}  // namespace kq::art
