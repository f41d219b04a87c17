/*
 * Steps the engine's clock by hand and counts living particles, to pin down emission, the particle
 * limit and when a system counts as finished.
 */
#include "engine/render/particle_system.h"

#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using Particles = EngineTest;

TEST_F(Particles, EmitAtTheirRateUpToTheLimitAndLiveOnAfterStop) {
    auto& system =
        Spawn<ParticleSystem>(R"({"ParticleSystem": {"emissionRate": 10, "startLifetime": 3, "maxParticles": 15}})");
    // 1.05 seconds at 10 a second is 10.5, so 10 are out, well clear of a rounding edge.
    StepSeconds(1.05F);
    EXPECT_EQ(system.ParticleCount(), 10);
    StepSeconds(1);
    EXPECT_EQ(system.ParticleCount(), 15);
    system.Stop();
    EXPECT_TRUE(system.IsPlaying());
    StepSeconds(3);
    EXPECT_TRUE(system.IsStopped());
}

TEST_F(Particles, ABurstDestroysItsObjectOnceItsChildrenHaveDiedToo) {
    const Ref<ParticleSystem> burst = &Spawn<ParticleSystem>(R"({
        "ParticleSystem": {"loop": false, "duration": 0.1, "emissionRate": 0, "bursts": [{"count": 7}], "startLifetime": 0.5,
                           "stopAction": "Destroy"},
        "children": {"Smoke": {"ParticleSystem": {"loop": false, "duration": 0.1, "bursts": [{}], "startLifetime": 2}}}})");
    StepSeconds(0.3F);
    EXPECT_EQ(burst->ParticleCount(), 7);
    StepSeconds(1);
    EXPECT_TRUE(burst);
    // At 2.3 seconds in all the child's particles, which live for 2, are gone too.
    StepSeconds(1);
    EXPECT_FALSE(burst);
}

}  // namespace
}  // namespace karvex
