/*
 * Fills the component registry with the art components: the registry gets a type name, a C++ type
 * and, where there are fields to load, a reader that copies them from a JSON record. Links to
 * other objects go through the component's references, which take the key and the member to fill,
 * while plain values mostly go through ReadField. A second function registers a method under a
 * name so that it can be wired from data. The strings are the data format, so renaming a C++
 * member must leave its key alone.
 */
#include "presentation/art/ArtComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "presentation/art/AnimTriggerBroadcaster.hpp"
#include "presentation/art/AnimationRetargeting.hpp"
#include "presentation/art/BakedVfxSpawner.hpp"
#include "presentation/art/CreateTilingMesh.hpp"
#include "presentation/art/DrawAxisHandles.hpp"
#include "presentation/art/Follow.hpp"
#include "presentation/art/IKGrounder.hpp"
#include "presentation/art/IKUpVecPosition.hpp"
#include "presentation/art/ShowMeshStats.hpp"
#include "presentation/art/SimpleTwoBoneIK.hpp"
#include "presentation/art/TwoBoneIK.hpp"

namespace kq::art {

// The registered names are not always the bare class names: some carry a dotted prefix, and
// templates have to spell them exactly so. doobers is taken by value because the last registration
// keeps it beyond this call.
void RegisterArtComponents(engine::ComponentRegistry& registry, vfxplayground::DooberEmitterPlayer doobers) {
    registry.Register<SimpleTwoBoneIK>("SimpleTwoBoneIK", [](SimpleTwoBoneIK& ik, const nlohmann::json& f) {
        ik.references.Read(f, "start", ik.start);
        ik.references.Read(f, "mid", ik.mid);
        ik.references.Read(f, "end", ik.end);
        ik.references.Read(f, "upVec", ik.upVec);
        ik.references.Read(f, "handle", ik.handle);
        // weightDriver links to a component rather than to a transform, hence ReadComponent in
        // place of Read.
        ik.references.ReadComponent(f, "weightDriver", ik.weightDriver);
        engine::ReadField(f, "endMatchesHandleRotation", ik.endMatchesHandleRotation);
        engine::ReadField(f, "startDefaultRotation", ik.startDefaultRotation);
        engine::ReadField(f, "midDefaultRotation", ik.midDefaultRotation);
        engine::ReadField(f, "endDefaultRotation", ik.endDefaultRotation);
        engine::ReadField(f, "weight", ik.weight);
    });
    registry.Register<IKGrounder>("IKGrounder", [](IKGrounder& g, const nlohmann::json& f) {
        engine::ReadField(f, "position", g.position);
        engine::ReadField(f, "innerRadius", g.innerRadius);
        engine::ReadField(f, "outerRadius", g.outerRadius);
    });
    registry.Register<TwoBoneIK>("TwoBoneIK", [](TwoBoneIK& ik, const nlohmann::json& f) {
        // The chain is an array of paths, so it is read as a list, unlike the single links below
        // it.
        ik.references.ReadList(f, "boneChain", ik.boneChain);
        ik.references.Read(f, "endEffector", ik.endEffector);
        ik.references.Read(f, "upVector", ik.upVector);
        engine::ReadField(f, "solutionAxis", ik.solutionAxis);
        engine::ReadField(f, "sign", ik.sign);
        engine::ReadField(f, "mirror", ik.mirror);
        engine::ReadField(f, "_weight", ik._weight);
    });
    registry.Register<IKUpVecPosition>("IKUpVecPosition", [](IKUpVecPosition& up, const nlohmann::json& f) {
        up.references.ReadList(f, "boneChain", up.boneChain);
        engine::ReadField(f, "offset", up.offset);
    });
    registry.Register<Follow>("Follow", [](Follow& follow, const nlohmann::json& f) {
        follow.references.Read(f, "parent", follow.parent);
        engine::ReadField(f, "translation", follow.translation);
        engine::ReadField(f, "tx", follow.tx);
        engine::ReadField(f, "ty", follow.ty);
        engine::ReadField(f, "tz", follow.tz);
        engine::ReadField(f, "rotation", follow.rotation);
        engine::ReadField(f, "rx", follow.rx);
        engine::ReadField(f, "ry", follow.ry);
        engine::ReadField(f, "rz", follow.rz);
    });
    registry.Register<CreateTilingMesh>("CreateTilingMesh", [](CreateTilingMesh& mesh, const nlohmann::json& f) {
        engine::ReadField(f, "PointCount", mesh.PointCount);
        engine::ReadField(f, "CreateMeshNow", mesh.CreateMeshNow);
    });
    registry.Register<AnimationRetargetingRuntime>(
        "AnimationRetargetingRuntime", [](AnimationRetargetingRuntime& runtime, const nlohmann::json& f) {
            // The type is checked first because operator[] on a const JSON object must not be used
            // with a missing key. A retargetAsset that is absent or not an object is passed over
            // without a log line.
            if (f.contains("retargetAsset") && f["retargetAsset"].is_object()) {
                auto asset = std::make_shared<AnimationRetargetingAsset>();
                // The asset is handed over only after a successful read. Otherwise the pointer is
                // not set here, and with a null retargetAsset Awake lists no bones and LateUpdate
                // returns at once. The runtime holds it as a pointer to const, so it cannot alter
                // the asset through it.
                if (AnimationRetargetingAsset::Read(f["retargetAsset"], *asset)) runtime.retargetAsset = std::move(asset);
            }
            engine::ReadField(f, "m_HipScaleAdjustment", runtime.m_HipScaleAdjustment);
            engine::ReadField(f, "doTransistionCompensation", runtime.doTransistionCompensation);
        });
    namespace baked = vfx::bakedvfx::scripts;
    registry.Register<baked::Spawner>("Art.VFX.BakedVfx.Scripts.Spawner", [](baked::Spawner& s, const nlohmann::json& f) {
        // Mesh and material are given by name and looked up here. A value that is not a string
        // leaves the handle as it was, and without a mesh the spawner queues no draw.
        if (const auto it = f.find("mesh"); it != f.end() && it->is_string()) s.mesh = render::Mesh::BuiltIn(it->get<std::string>());
        if (const auto it = f.find("material"); it != f.end() && it->is_string()) {
            s.material = render::TextureLibrary::FindMaterial(it->get<std::string>());
        }
        // The enum is read through an int. Starting from the component's present layer means that
        // a read which leaves the int alone also keeps the default layer.
        int layer = static_cast<int>(s.renderLayer);
        engine::ReadField(f, "renderLayer", layer);
        s.renderLayer = static_cast<lib::utils::LayerUtils::Layers>(layer);
        engine::ReadField(f, "executeInEditMode", s.executeInEditMode);
        engine::ReadField(f, "count", s.count);
        engine::ReadField(f, "randomTimeOffset", s.randomTimeOffset);
        engine::ReadField(f, "updateMatricesEveryFrame", s.updateMatricesEveryFrame);
        engine::ReadField(f, "useSpawnerScale", s.useSpawnerScale);
        engine::ReadField(f, "useRandomSeedOnEachSetup", s.useRandomSeedOnEachSetup);
        engine::ReadField(f, "useRandomRotation", s.useRandomRotation);
        engine::ReadField(f, "rotationRandomness", s.rotationRandomness);
        engine::ReadField(f, "rotationRandomnessRange", s.rotationRandomnessRange);
        engine::ReadField(f, "spawnPositionRange", s.spawnPositionRange);
        engine::ReadField(f, "useRandomColors", s.useRandomColors);
        // Read last and in its own try block, so a malformed gradient is logged while the fields
        // above are already in place and the exception does not leave the reader. The gradient
        // shows only when useRandomColors is on, since SetProps otherwise colours the copies
        // white.
        if (const auto it = f.find("startColor"); it != f.end()) {
            try {
                lib::serialization::JsonCodec<lib::curves::Gradient>::Read(*it, s.startColor);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Spawner startColor cannot be read: ") + e.what());
            }
        }
    });
    // Registered without a reader: the class is empty, and the entry just lets templates name it.
    registry.Register<baked::BakeVfx>("Art.VFX.BakedVfx.Scripts.BakeVfx");
    registry.Register<DrawAxisHandles>("DrawAxisHandles",
                                       [](DrawAxisHandles& axes, const nlohmann::json& f) { engine::ReadField(f, "scale", axes.scale); });
    registry.Register<lib::tools::animationtotexture::ShowMeshStats>("KQ.Lib.Tools.AnimationToTexture.ShowMeshStats");
    registry.Register<AnimTriggerBroadcaster>("AnimTriggerBroadcaster", [](AnimTriggerBroadcaster& b, const nlohmann::json& f) {
        // Entries without a name or a key are skipped: they could fire nothing.
        const auto read = [&f](const char* list, const char* nameField, auto& into) {
            if (!f.contains(list) || !f[list].is_array()) return;
            for (const auto& entry : f[list]) {
                if (!entry.is_object()) continue;
                // A field that is missing or not a string comes back empty, so one test below
                // covers absent, mistyped and blank values. An entry with the name "Jump" and a
                // number as its key code, for example, is skipped.
                const auto text = [&entry](const char* field) {
                    return entry.contains(field) && entry[field].is_string() ? entry[field].get<std::string>() : std::string();
                };
                const std::string name = text(nameField);
                const std::string key = text("m_keyCode");
                if (!name.empty() && !key.empty()) into.push_back({name, key});
            }
        };
        read("m_triggers", "m_triggerName", b.m_triggers);
        read("m_bools", "m_boolName", b.m_bools);
    });
    registry.Register<vfxplayground::TestDoobering>(
        "Art.VFXPlayground.TestDoobering",
        [doobers = std::move(doobers)](vfxplayground::TestDoobering& test, const nlohmann::json& f) {
            test.references.Read(f, "emitter", test.emitter);
            test.references.Read(f, "target", test.target);
            test.player = doobers;
        });
}

// Uses the same type name as the component's registration above; the two strings have to change
// together.
void RegisterArtComponentMethods(engine::ComponentMethods& methods) {
    methods.Register<vfxplayground::TestDoobering>("Art.VFXPlayground.TestDoobering", "TestDoober",
                                                   &vfxplayground::TestDoobering::TestDoober);
}

}  // namespace kq::art
