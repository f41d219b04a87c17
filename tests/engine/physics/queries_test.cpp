/*
 * Checks ray casts and overlap queries against single shapes, bad input and animated figures. Most
 * tests place colliders, cast a ray whose answer can be worked out by hand, and compare distance,
 * normal or object. Those on figures move transforms and ask without a step in between, because
 * colliders under a body are brought up to date only when a ray comes near; a wrong idea of the
 * figure's reach would show as a missed hit. The longest of them compares the scene's answer with
 * that of each collider asked on its own.
 */
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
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
    // Distances to the near surface with the centre 1000 away. The sphere's own centre is scaled
    // too: 1000 + 3 * 1 - 3 * 0.5 = 1001.5. The turned capsule lies along the ray and is met at
    // its end, 1000 - 1.5 = 998.5.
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
        // The same ray stopped a centimetre short must find nothing, so the maximum distance is
        // kept exactly even this far out.
        EXPECT_FALSE(Physics::Raycast(Ahead, distance - 0.01F));
        // Removed at once, or it would stand in the way of the next shape.
        DestroyImmediate(object);
    }
}

TEST_F(Rays, TellAGrazeFromAHitAtRifleRange) {
    // One millimetre decides between hit and miss. In float, numbers near 900 squared are 0.0625
    // apart, while the squares of 0.12 and 0.119 differ by 0.00024, so a test that subtracts such
    // large squares could not tell the two rays apart.
    Spawn(R"({"position": [0, 0, 900], "SphereCollider": {"radius": 0.12}})");
    EXPECT_TRUE(Physics::Raycast(Ray({0.119F, 0, 0}, Vector3::Forward), 6000));
    EXPECT_FALSE(Physics::Raycast(Ray({0.121F, 0, 0}, Vector3::Forward), 6000));
}

TEST_F(Rays, SkipTheColliderTheyStartIn) {
    const SceneObject& wall = Spawn(R"({"position": [0, 0, 5], "BoxCollider": {}})");
    for (const char* around : {R"({"BoxCollider": {}})", R"({"SphereCollider": {}})", R"({"CapsuleCollider": {}})",
                               R"({"MeshCollider": {"mesh": "Meshes/Box"}})"}) {
        // The shapes pile up: by the last round the ray starts inside four colliders at once and
        // must still report the wall alone.
        Spawn(around);
        const std::vector<RaycastHit> hits = Physics::RaycastAll(Ahead);
        ASSERT_EQ(hits.size(), 1U) << around;
        EXPECT_EQ(&hits[0].collider->GetSceneObject(), &wall);
    }
}

TEST_F(Rays, FollowTransformsAndLayersWithoutAStep) {
    SceneObject& cart = Spawn(R"({"Rigidbody": {}, "children": {"Load": {"position": [0, 0, 5], "BoxCollider": {}}}})");
    // The collider sits on the child; the hit names the body found on its parent.
    EXPECT_EQ(Physics::Raycast(Ahead)->rigidbody, cart.GetComponent<Rigidbody>());
    cart.GetTransform().SetPosition({0, 0, 10});
    // The load is now at 10 + 5 = 15, with its near face at 14.5. No step has run since the move.
    EXPECT_FLOAT_EQ(Physics::Raycast(Ahead)->distance, 14.5F);

    // This layer is left out of a ray's default mask but not out of an overlap's.
    cart.SetLayerRecursively(Layers::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast(Ahead));
    // The spheres reach to 14.6 and 14.4, just beyond and just short of the face at 14.5, so the
    // overlap too follows the moved cart.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 13.6F}, 1).size(), 1U);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 13.4F}, 1).empty());
}

TEST_F(Rays, AnswerNothingForBadInput) {
    Transform& box = Spawn(R"({"position": [0, 0, 5], "BoxCollider": {}})").GetTransform();
    // A ray without direction, one without length and one from nowhere. Together they log the
    // message about values that are not finite once.
    EXPECT_FALSE(Physics::Raycast(Ray({}, {})));
    EXPECT_FALSE(Physics::Raycast(Ahead, 0));
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 0, 0}, Vector3::Forward)));
    EXPECT_EQ(TakeLogged("not finite"), 1);

    // A flattened or mirrored box cannot be hit. These scales and the infinite position after them
    // must lead to a single logged message, not one for each query.
    for (const Vector3 scale : {Vector3{0, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -1, 1}}) {
        box.SetLocalScale(scale);
        EXPECT_FALSE(Physics::Raycast(Ahead));
    }
    box.SetLocalPose({0, INFINITY, 5}, {}, Vector3::One);
    Step();
    EXPECT_FALSE(Physics::Raycast(Ahead));
    EXPECT_EQ(TakeLogged("positive size and scale"), 1);

    // A collider that was refused is not lost: it works again as soon as its pose is valid.
    box.SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast(Ahead));
}

/// The middle of the vertices that follow only the head, as the renderer would place them.
Vector3 DrawnHeadCenter(SkinnedMeshRenderer& body, int headBone, const Camera& camera) {
    const Geometry drawn = body.GetGeometry(camera);
    std::optional<Bounds> head;
    for (std::size_t index = 0; index < drawn.mesh->vertices.size(); ++index) {
        const BoneWeights& weights = drawn.mesh->boneWeights[index];
        // Vertices that share their weight with the neck would pull the middle downwards.
        if (weights.bones[0] != headBone || weights.weights.x < 0.99F) continue;
        const Vector4 rest = Vector4::From(drawn.mesh->vertices[index].position, 1);
        // The renderer's bone matrices are stored as three rows each, so bone 10 has rows 30 to
        // 32. A row's dot product with the rest position, with 1 as its fourth part, gives one
        // world coordinate.
        const auto row = [&](int axis) { return Vector4::Dot(drawn.bones[3 * headBone + axis], rest); };
        const Vector3 point{row(0), row(1), row(2)};
        // Started from the first point, since bounds that began empty at the origin would stretch
        // all the way there.
        if (!head) head = Bounds{point, {}};
        head->Encapsulate(point);
    }
    // Throws if no vertex follows the head alone, so a wrong bone index cannot pass as a head at
    // the origin.
    return head.value().center;
}

TEST_F(Rays, HitAMovingFiguresHeadWhereItIsDrawn) {
    const Camera& camera = Add<Camera>();
    // Standing alone, and as a person's figure stands on its body, whose hit colliders wait while shots pass by.
    for (const char* body : {"", R"(, "Rigidbody": {"isKinematic": true})"}) {
        SCOPED_TRACE(body);
        SceneObject& figure =
            Spawn(fmt::format(R"({{"base": "HumanFigure", "position": [3, 0, 200], "rotation": [0, 90, 0]{}}})", body));
        for (const float speed : {1.4F, 5.0F}) {
            figure.GetComponent<Animator>()->SetFloat("Speed", speed);
            for (int moment = 0; moment < 8; ++moment) {
                StepFrames(7);
                // Seven steps last 0.14 s, so the figure is carried as far as its animation walks
                // in that time. It happens after the steps, which leaves the colliders behind the
                // transform when the rays are cast.
                figure.GetTransform().Translate(Vector3::Forward * speed * 0.14F);
                // Passes high above the figure. It comes first on purpose: a miss must not leave
                // the colliders looking up to date for the shot that follows.
                EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Forward)));
                const Vector3 head = DrawnHeadCenter(*figure.GetComponentInChildren<SkinnedMeshRenderer>(),
                                                     static_cast<int>(HumanBone::Head), camera);
                const std::optional<RaycastHit> hit = Physics::Raycast(Ray({0, 10, 0}, head - Vector3{0, 10, 0}));
                ASSERT_TRUE(hit);
                EXPECT_TRUE(hit->collider->CompareTag("Head"));
                // The hit alone would allow a collider as wide as the head but off to one side;
                // its centre must lie within 3 cm of the drawn one.
                EXPECT_LT(Vector3::Distance(hit->collider->WorldBounds().center, head), 0.03F);
            }
        }
        DestroyImmediate(figure);
    }
}

TEST_F(Rays, MeetEveryMovingBoneThatEachColliderOnItsOwnWould) {
    // Shapes under a body wait while they move, until a ray comes within the figure's reach: the hit shapes, and the
    // body's own parts in the simulation (the capsule it walks with, the pack on its chest). Whatever the bones'
    // positions, turns and scales, a ray must meet what each collider, brought up to date on its own, says it meets.
    SceneObject& figure = Spawn(R"({"layer": "People", "Rigidbody": {"isKinematic": true},
        "CapsuleCollider": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}, "children": {"Hips": {
        "children": {
            "Chest": {"children": {
                "Arm": {"children": {"Hand": {"layer": "PersonHit", "SphereCollider": {"radius": 0.1}}}},
                "Body": {"layer": "PersonHit", "BoxCollider": {"size": [0.4, 0.5, 0.3], "center": [0, 0.1, 0]}},
                "Pack": {"layer": "Default", "BoxCollider": {"size": [0.3, 0.4, 0.2], "center": [0, 0, -0.2]}}}},
            "Leg": {"layer": "PersonHit", "CapsuleCollider": {"radius": 0.08, "height": 0.9, "axis": "Z"}}}}}})");
    Transform& root = figure.GetTransform();
    // Paths from the root, used to find each bone again in every round. They must change together
    // with the hierarchy, or Find would have nothing to return.
    std::vector<std::string> bones{"Hips", "Hips/Chest", "Hips/Chest/Arm", "Hips/Chest/Arm/Hand", "Hips/Leg"};
    const LayerMask both = LayerMask::GetMask({"PersonHit", "UI", "People", "Default"});
    RandomSource random(7);
    const auto anywhere = [&](float range) {
        return Vector3{random.Range(-range, range), random.Range(-range, range), random.Range(-range, range)};
    };

    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Every so often the figure itself changes, not just its pose, so that whatever it
        // remembers about its bones and colliders has to be renewed: a bone gets a new parent, the
        // body goes and returns, a collider disappears, another changes its layer.
        if (round == 100) root.Find("Hips/Chest/Arm")->SetParent(*root.Find("Hips"));
        if (round == 100) bones = {"Hips", "Hips/Chest", "Hips/Arm", "Hips/Arm/Hand", "Hips/Leg"};
        if (round == 200) DestroyImmediate(*figure.GetComponent<Rigidbody>());
        if (round == 250) figure.AddComponent<Rigidbody>().SetKinematic(true);
        if (round == 300) {
            DestroyImmediate(root.Find("Hips/Leg")->GetSceneObject());
            // Relies on the leg being last in the list.
            bones.pop_back();
        }
        if (round == 350) root.Find("Hips/Arm/Hand")->GetSceneObject().SetLayer(Layers::NameToLayer("UI"));

        // Scales change in some rounds only: between them the figure may keep what it knows of them.
        const bool isRescaled = round % 5 == 0;
        root.SetPositionAndRotation(Vector3{0, 0, 10} + anywhere(2), Quaternion::Euler(anywhere(180)));
        if (isRescaled) root.SetLocalScale(Vector3::One * random.Range(0.5F, 2.0F));
        // In some rounds one bone alone moves, far: the figure rereads only the positions that changed.
        const bool movesOne = round % 7 == 3;
        const std::string mover = bones[random.Range(0, static_cast<int>(bones.size()))];
        for (const std::string& bone : bones) {
            Transform& transform = *root.Find(bone);
            // Odd rounds keep the figure compact and even ones spread it out, so its reach shrinks
            // and grows from round to round.
            if (!movesOne) transform.SetLocalPosition(anywhere(round % 2 ? 0.4F : 1.5F));
            if (movesOne && bone == mover) transform.SetLocalPosition(anywhere(3));
            transform.SetLocalRotation(Quaternion::Euler(anywhere(180)));
            // Small and large in turn, so that a figure that missed a change would keep far too small a reach.
            const float size = round / 5 % 2 ? 2.5F : 0.4F;
            if (isRescaled)
                transform.SetLocalScale(Vector3{random.Range(0.8F, 1.2F), 1, random.Range(0.8F, 1.2F)} * size);
        }
        const Vector3 eye = anywhere(3);
        const Transform& aim = *root.Find(bones[random.Range(0, static_cast<int>(bones.size()))]);
        // Aimed at a bone with a small error, so that rays pass close to the shapes; every fourth
        // round the error is ten times larger, for rays that go wide.
        const Ray ray(eye, aim.Position() + anywhere(round % 4 ? 0.25F : 2.5F) - eye);

        // Asked first, while the bones are stale.
        const LayerMask mask = round % 4 == 3 ? LayerMask::GetMask({"UI"}) : both;
        std::vector<RaycastHit> found;
        // Every third round asks for the nearest hit only, the others for all of them, so that
        // both queries are held to the same answer.
        if (round % 3 == 0) {
            if (const std::optional<RaycastHit> nearest = Physics::Raycast(ray, 100, mask)) found.push_back(*nearest);
        } else {
            found = Physics::RaycastAll(ray, 100, mask);
        }
        std::vector<RaycastHit> expected;
        // Asking a collider directly brings it up to date, so this must come after the scene's own
        // answer. The layers are filtered by hand, because this call takes no mask.
        for (const Ref<Collider>& collider : figure.GetComponentsInChildren<Collider>()) {
            if (!mask.Contains(collider->GetSceneObject().Layer())) continue;
            if (const std::optional<RaycastHit> hit = collider->Raycast(ray, 100)) expected.push_back(*hit);
        }
        // The scene reports hits from near to far, whereas the colliders come in the order of the
        // hierarchy.
        std::ranges::sort(expected, {}, &RaycastHit::distance);
        if (round % 3 == 0 && !expected.empty()) expected.resize(1);

        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t index = 0; index < found.size(); ++index) {
            EXPECT_EQ(found[index].collider, expected[index].collider);
            EXPECT_FLOAT_EQ(found[index].distance, expected[index].distance);
        }
        ++(found.empty() ? misses : hits);
    }
    // Guards the test itself: if nearly all rays hit, or nearly all missed, the comparison would
    // prove little.
    EXPECT_GT(hits, 80);
    EXPECT_GT(misses, 80);
}

TEST_F(Rays, MeetABoneThatCreepsOutOfItsFiguresReachOrBackIntoIt) {
    // Each move is small, as a walk's; together they carry the hand well beyond, and then well within, where the
    // figure last worked out its reach. The ray runs across the figure at the hand's far side.
    SceneObject& figure = Spawn(R"({"position": [0, 0, 10], "Rigidbody": {"isKinematic": true}, "children": {
        "Arm": {"children": {"Hand": {"layer": "PersonHit", "SphereCollider": {"radius": 0.1}}}}}})");
    Transform& arm = *figure.GetTransform().Find("Arm");
    Transform& hand = *arm.Find("Hand");
    hand.SetLocalPosition({0, 0, 0.5F});
    for (int move = 1; move <= 120; ++move) {
        SCOPED_TRACE(move);
        // Goes from 0.51 up to 1.1 at move 60 and back down to 0.5 at move 120, a centimetre at a
        // time.
        const float out = 0.5F + 0.01F * static_cast<float>(move <= 60 ? move : 120 - move);
        // Both lengths change, the arm's to and fro.
        arm.SetLocalPosition({0, 0, 0.5F + (move % 2 ? 0.005F : 0)});
        hand.SetLocalPosition({0, 0, out});
        // 5 mm inside the hand's far edge. At move 60 the hand's centre is at 10 + 0.5 + 1.1 =
        // 11.6 and its edge at 11.7; this ray runs at 11.695 and the one that must miss at 11.705.
        const float across = 10 + arm.LocalPosition().z + out + 0.095F;
        const std::optional<RaycastHit> hit = Physics::Raycast(Ray({-5, 0, across}, Vector3::Right));
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->GetSceneObject(), &hand.GetSceneObject());
        EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, across + 0.01F}, Vector3::Right)));
    }
}

TEST_F(Rays, PassThroughTwoFiguresIntoAWall) {
    Spawn(R"({"position": [0, 1, 30], "scale": 3, "BoxCollider": {}})");
    // The wall and the figures are spawned from far to near, so the order of the hits must come
    // from the query.
    Spawn(R"({"base": "HumanFigure", "position": [0, 0, 20]})");
    Spawn(R"({"base": "HumanFigure", "position": [0, 0, 10]})");
    Step();
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 1.3F, 0}, Vector3::Forward));
    // One hit for each figure and one for the wall: the ray goes on behind what it meets, and the
    // wall's face is at 30 - 1.5 = 28.5.
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_NEAR(hits[0].distance, 9.87F, 0.05F);
    EXPECT_NEAR(hits[1].distance, 19.87F, 0.05F);
    EXPECT_FLOAT_EQ(hits[2].distance, 28.5F);
}

}  // namespace
}  // namespace karvex
