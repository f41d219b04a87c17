/*
 * Times ray casts and walking characters in a field of 500 boxes. Town owns the engine and a
 * hand-driven clock, and its constructor lays out the boxes, so a Town has to exist before walkers
 * are added or rays are cast through Physics. Two of the benchmarks send the same seeded rays at
 * the same box layout, one through the engine and one straight into a Bullet collision world, so
 * the difference between them is what the engine adds.
 */
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

constexpr int BoxCount = 500;
constexpr float BoxSize = 3;
constexpr float WalkSpeed = 1.4F;

// Rows of 25, ten units apart, raised by half a box so that the undersides lie at height 0. Index
// 37 is column 12 of row 1, which gives (0, 1.5, -90).
Vector3 BoxPosition(int index) {
    return Vector3{static_cast<float>(index % 25 - 12), 0, static_cast<float>(index / 25 - 10)} * 10 +
           Vector3::Up * BoxSize / 2;
}

// The fixed seed gives every caller the same 256 rays, from one raised eye point towards targets
// at height 1 among the boxes.
std::vector<Ray> Shots() {
    RandomSource random(1);
    const Vector3 eye{0, 25, -160};
    std::vector<Ray> rays;
    for (int index = 0; index < 256; ++index) {
        rays.emplace_back(eye, Vector3{random.Range(-120.0F, 120.0F), 1, random.Range(-100.0F, 100.0F)} - eye);
    }
    return rays;
}

/// Walks in a circle between the boxes.
class Stroller : public Component {
    void OnStart() override {
        _body = GetComponent<Rigidbody>();
        GetComponentInChildren<Animator>()->SetFloat("Speed", WalkSpeed);
    }
    void OnFixedUpdate() override {
        GetTransform().Rotate({0, 1, 0});
        // Only the horizontal velocity is replaced; keeping the body's own y lets falling carry
        // on.
        _body->SetVelocity((GetTransform().Forward() * WalkSpeed).WithY(_body->Velocity().y));
    }

    Ref<Rigidbody> _body;
};

struct Town {
    Town() {
        for (int index = 0; index < BoxCount; ++index) AddBox(BoxPosition(index), Vector3::One * BoxSize);
    }

    static void AddBox(Vector3 position, Vector3 size) {
        SceneObject& box = SceneObject::Create();
        box.GetTransform().SetLocalPose(position, {}, size);
        box.AddComponent<BoxCollider>();
    }

    static void AddWalker(Vector3 position) {
        SceneObject& walker = SceneObject::Create();
        walker.SetLayer(Layers::NameToLayer("People"));
        walker.GetTransform().SetPosition(position);
        Rigidbody& body = walker.AddComponent<Rigidbody>();
        // Stroller turns the transform itself, so contacts must not tip or spin the body.
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        body.SetInterpolate(true);
        CapsuleCollider& capsule = walker.AddComponent<CapsuleCollider>();
        capsule.SetCenter(Vector3::Up);
        capsule.SetSharedMaterial(Resources::Load<PhysicsMaterial>("Footing"));
        Instantiate(Resources::Load<SceneObject>("HumanFigure"), walker.GetTransform());
        walker.AddComponent<Stroller>();
    }

    void Frame() {
        clock->Advance(1.0 / 60);
        engine.RunFrame();
    }

    // Declared before the engine, whose initializer reads it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{{.clock = clock}};
};

/// With a shot in every frame, so that every bone's collider has to keep up.
void WalkingFigures(benchmark::State& state) {
    Town town;
    Town::AddBox({0, -0.5F, 0}, {400, 1, 400});
    // Every second box gets a walker, so 240 walkers reach index 478, still inside the 500 boxes.
    for (int index = 0; index < state.range(0); ++index)
        Town::AddWalker(BoxPosition(index * 2).WithY(0) + Vector3{3.5F, 0, 5});
    // Half a second of simulated time passes untimed, so start-up work stays out of the
    // measurement.
    for (int frame = 0; frame < 30; ++frame) town.Frame();
    const Ray shot = Shots().front();
    for (auto _ : state) {
        town.Frame();
        benchmark::DoNotOptimize(Physics::Raycast(shot, 6000));
    }
}
BENCHMARK(WalkingFigures)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

void RayThroughEngine(benchmark::State& state) {
    const Town town;
    const std::vector<Ray> rays = Shots();
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(rays[next++ % rays.size()], 6000));
}
BENCHMARK(RayThroughEngine);

void RayAskedOfBullet(benchmark::State& state) {
    const auto convert = [](Vector3 vector) { return btVector3(vector.x, vector.y, vector.z); };
    // Bullet takes half extents, hence 1.5 for a box of 3.
    btBoxShape shape(convert(Vector3::One * BoxSize / 2));
    std::vector<btCollisionObject> boxes(BoxCount);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    for (int index = 0; index < BoxCount; ++index) {
        boxes[index].setCollisionShape(&shape);
        // The origin is set before the box is added, because adding computes the bounds the
        // broadphase stores.
        boxes[index].getWorldTransform().setOrigin(convert(BoxPosition(index)));
        world.addCollisionObject(&boxes[index]);
    }

    const std::vector<Ray> rays = Shots();
    std::size_t next = 0;
    for (auto _ : state) {
        const Ray& ray = rays[next++ % rays.size()];
        btCollisionWorld::ClosestRayResultCallback result(convert(ray.origin), convert(ray.PointAt(6000)));
        world.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(RayAskedOfBullet);

}  // namespace
}  // namespace karvex
