/*
 * Keeps one random source and one VIP in file-level globals that all callers share.
 */
#include "game/level/scripting/generated_mission.h"

#include "engine/scene/global.h"
#include "framework/core/random/random_generator.h"
#include "game/level/scripting/vip.h"

namespace karvex::level {
namespace {

Global<std::shared_ptr<core::IRandom>> seededRandom;
Global<Ref<VIP>> currentVip;

}  // namespace

// Uses the common engine while no source is set. Do not keep the reference across SetRandom, which
// may release its object.
core::IRandom& GeneratedMission::Random() {
    return *seededRandom ? **seededRandom : core::RandomGenerator::Engine();
}

void GeneratedMission::SetRandom(std::shared_ptr<core::IRandom> random) {
    *seededRandom = std::move(random);
}

Ref<VIP> GeneratedMission::Vip() {
    return *currentVip;
}

void GeneratedMission::SetVip(const Ref<VIP>& vip) {
    *currentVip = vip;
}

}  // namespace karvex::level
