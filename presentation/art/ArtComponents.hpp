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
//   "AnimationRetargetingRuntime"  retargetAsset (the asset's record in place),
//                       m_HipScaleAdjustment, doTransistionCompensation; needs the object's animator
//   "Art.VFX.BakedVfx.Scripts.Spawner"  mesh ("Quad"), material (asset name), renderLayer, count,
//                       randomTimeOffset, updateMatricesEveryFrame, useSpawnerScale,
//                       useRandomSeedOnEachSetup, useRandomRotation, rotationRandomness,
//                       rotationRandomnessRange, spawnPositionRange, useRandomColors, startColor
//   "Art.VFX.BakedVfx.Scripts.BakeVfx"  no fields
//   "DrawAxisHandles"   scale (its axes are drawn only with --gizmos in a debug build)
//   "KQ.Lib.Tools.AnimationToTexture.ShowMeshStats"  no fields
//   "AnimTriggerBroadcaster"  m_triggers [{m_triggerName, m_keyCode}], m_bools [{m_boolName,
//                       m_keyCode}] (key codes: SDL key names); debug builds only
//   "Art.VFXPlayground.TestDoobering"  emitter, target (paths); its TestDoober method may be wired
//                       to an event by hand (RegisterArtComponentMethods)
// The rig solvers, the grounder and Follow do their per-frame work in LateUpdate, after the
// animation of the frame: the frame's late hook calls it, in the order the components were made.
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "presentation/art/TestDoobering.hpp"

namespace kq::art {

// doobers plays the reward flights TestDoobering names (the interface layer's emitter); without
// it TestDoober only warns.
void RegisterArtComponents(engine::ComponentRegistry& registry, vfxplayground::DooberEmitterPlayer doobers = {});
void RegisterArtComponentMethods(engine::ComponentMethods& methods);

}  // namespace kq::art
