#include <fmt/core.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using Rays = EngineTest;

const Ray Ahead({0, 0, 0}, Vector3::Forward);

TEST_F(Rays, HitEachShapeAtItsSurface) {
    const struct {
        const char* node;
        float distance;
    } cases[] = {
        {R"("scale": [1, 1, 4], "BoxCollider": {})", 998},
        {R"("scale": 3, "SphereCollider": {"center": [0, 0, 1]})", 1001.5F},
        {R"("CapsuleCollider": {"radius": 0.25, "height": 3})", 999.75F},
        {R"("rotation": [90, 0, 0], "CapsuleCollider": {"radius": 0.25, "height": 3})", 998.5F},
        {R"("scale": 2, "MeshCollider": {"mesh": "Meshes/Box"})", 999},
    };
    for (const auto& [node, distance] : cases) {
        SCOPED_TRACE(node);
        SceneObject& object = Spawn(fmt::format(R"({{"position": [0, 0, 1000], {}}})", node));
        const std::optional<RaycastHit> hit = Physics::Raycast(Ahead);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, distance, 0.001F);
        EXPECT_NEAR(hit->normal.z, -1, 0.001F);
        EXPECT_FALSE(Physics::Raycast(Ahead, distance - 0.01F));
        DestroyImmediate(object);
    }
}

TEST_F(Rays, TellAGrazeFromAHitAtRifleRange) {
    Spawn(R"({"position": [0, 0, 900], "SphereCollider": {"radius": 0.12}})");
    EXPECT_TRUE(Physics::Raycast(Ray({0.119F, 0, 0}, Vector3::Forward), 6000));
    EXPECT_FALSE(Physics::Raycast(Ray({0.121F, 0, 0}, Vector3::Forward), 6000));
}

TEST_F(Rays, SkipTheColliderTheyStartIn) {
    const SceneObject& wall = Spawn(R"({"position": [0, 0, 5], "BoxCollider": {}})");
    for (const char* around : {R"({"BoxCollider": {}})", R"({"SphereCollider": {}})", R"({"CapsuleCollider": {}})",
                               R"({"MeshCollider": {"mesh": "Meshes/Box"}})"}) {
        Spawn(around);
        const std::vector<RaycastHit> hits = Physics::RaycastAll(Ahead);
        ASSERT_EQ(hits.size(), 1U) << around;
        EXPECT_EQ(&hits[0].collider->GetSceneObject(), &wall);
    }
}

TEST_F(Rays, FollowTransformsAndLayersWithoutAStep) {
    SceneObject& cart = Spawn(R"({"Rigidbody": {}, "children": {"Load": {"position": [0, 0, 5], "BoxCollider": {}}}})");
    EXPECT_EQ(Physics::Raycast(Ahead)->rigidbody, cart.GetComponent<Rigidbody>());
    cart.GetTransform().SetPosition({0, 0, 10});
    EXPECT_FLOAT_EQ(Physics::Raycast(Ahead)->distance, 14.5F);

    cart.SetLayerRecursively(Layers::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast(Ahead));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 13.6F}, 1).size(), 1U);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 13.4F}, 1).empty());
}

TEST_F(Rays, AnswerNothingForBadInput) {
    Transform& box = Spawn(R"({"position": [0, 0, 5], "BoxCollider": {}})").GetTransform();
    EXPECT_FALSE(Physics::Raycast(Ray({}, {})));
    EXPECT_FALSE(Physics::Raycast(Ahead, 0));
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 0, 0}, Vector3::Forward)));
    EXPECT_EQ(TakeLogged("not finite"), 1);

    for (const Vector3 scale : {Vector3{0, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -1, 1}}) {
        box.SetLocalScale(scale);
        EXPECT_FALSE(Physics::Raycast(Ahead));
    }
    box.SetLocalPose({0, INFINITY, 5}, {}, Vector3::One);
    Step();
    EXPECT_FALSE(Physics::Raycast(Ahead));
    EXPECT_EQ(TakeLogged("positive size and scale"), 1);

    box.SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast(Ahead));
}

/// The middle of the vertices that follow only the head, as the renderer would place them.
Vector3 DrawnHeadCenter(SkinnedMeshRenderer& body, int headBone, const Camera& camera) {
    const Geometry drawn = body.GetGeometry(camera);
    std::optional<Bounds> head;
    for (std::size_t index = 0; index < drawn.mesh->vertices.size(); ++index) {
        const BoneWeights& weights = drawn.mesh->boneWeights[index];
        if (weights.bones[0] != headBone || weights.weights.x < 0.99F) continue;
        const Vector4 rest = Vector4::From(drawn.mesh->vertices[index].position, 1);
        const auto row = [&](int axis) { return Vector4::Dot(drawn.bones[3 * headBone + axis], rest); };
        const Vector3 point{row(0), row(1), row(2)};
        if (!head) head = Bounds{point, {}};
        head->Encapsulate(point);
    }
    return head.value().center;
}

TEST_F(Rays, HitAMovingFiguresHeadWhereItIsDrawn) {
    SceneObject& figure = Spawn(R"({"base": "HumanFigure", "position": [3, 0, 200], "rotation": [0, 90, 0]})");
    const Camera& camera = Add<Camera>();
    for (const float speed : {1.4F, 5.0F}) {
        figure.GetComponent<Animator>()->SetFloat("Speed", speed);
        for (int moment = 0; moment < 8; ++moment) {
            StepFrames(7);
            figure.GetTransform().Translate(Vector3::Forward * speed * 0.14F);
            const Vector3 head = DrawnHeadCenter(*figure.GetComponentInChildren<SkinnedMeshRenderer>(),
                                                 static_cast<int>(HumanBone::Head), camera);
            const std::optional<RaycastHit> hit = Physics::Raycast(Ray({0, 10, 0}, head - Vector3{0, 10, 0}));
            ASSERT_TRUE(hit);
            EXPECT_TRUE(hit->collider->CompareTag("Head"));
            EXPECT_LT(Vector3::Distance(hit->collider->WorldBounds().center, head), 0.03F);
        }
    }
}

TEST_F(Rays, PassThroughTwoFiguresIntoAWall) {
    Spawn(R"({"position": [0, 1, 30], "scale": 3, "BoxCollider": {}})");
    Spawn(R"({"base": "HumanFigure", "position": [0, 0, 20]})");
    Spawn(R"({"base": "HumanFigure", "position": [0, 0, 10]})");
    Step();
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 1.3F, 0}, Vector3::Forward));
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_NEAR(hits[0].distance, 9.87F, 0.05F);
    EXPECT_NEAR(hits[1].distance, 19.87F, 0.05F);
    EXPECT_FLOAT_EQ(hits[2].distance, 28.5F);
}

}  // namespace
}  // namespace karvex
