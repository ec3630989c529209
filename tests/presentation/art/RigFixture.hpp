/*
 * Each test gets a frame loop, a scene manager and one active scene of its own, since gtest builds
 * a new fixture object and calls SetUp before each test body. A test calls Make for the transforms
 * it needs, parents first, then runs frames or calls a component directly and compares the outcome
 * within a tolerance. ClearScene empties the scene so that a test can build again.
 */
#pragma once
// A loaded scene to build small rigs of engine transforms in, with checks for poses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/art/RigMath.hpp"

namespace arttest {

using engine::Quaternion;
using engine::Vector3;

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "actual " << actual << " expected " << expected;
}

// q and -q are one rotation: compare by the angle between them.
inline void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
    // The dot of two unit quaternions is the cosine of half the angle between them, so a tolerance
    // of 1e-4 lets through about 1.6 degrees.
    EXPECT_NEAR(std::fabs(kq::art::Dot(actual, expected)), 1.0f, tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

class RigFixture : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    // Built from loop, so it has to stay declared after it: members are made in order of
    // declaration and destroyed in reverse.
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(loop);
    engine::Scene scene;

    void SetUp() override {
        scenes->RegisterScene("rig", 1, {});
        scenes->LoadScene("rig", engine::LoadSceneMode::Additive);
        // The scene is looked up after a frame has run, so that the requested load has been
        // carried out.
        loop.RunFrame();
        scene = scenes->GetSceneByName("rig");
        scenes->SetActiveScene(scene);
    }

    // Removes every object of the scene (between the cases of a table).
    void ClearScene() {
        // Transforms handed out by Make before this call must not be used after it.
        for (engine::GameObject* root : scene.GetRootGameObjects()) scenes->DestroyImmediate(*root);
    }

    engine::Transform& Make(const std::string& name, Vector3 localPosition, engine::Transform* parent = nullptr) {
        // Without a parent the object is a root of the scene, and its local position is its world
        // position.
        engine::GameObject& o = parent == nullptr ? scenes->CreateObject(name, scene) : scenes->CreateObject(name, *parent);
        o.GetTransform().SetLocalPosition(localPosition);
        return o.GetTransform();
    }
};

}  // namespace arttest
