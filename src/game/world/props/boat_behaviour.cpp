#include "game/world/props/boat_behaviour.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "engine/math/scalar.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex::world {
namespace {

constexpr float SeaLevel = -0.5F;
constexpr float MapPixels = 1024;
constexpr float WaveAmplitude = 3;

}  // namespace

KARVEX_COMPONENT(BoatBehaviour);

void BoatBehaviour::Describe(Fields& fields) {
    fields("_heightMap", _heightMap);
    fields("_vehicleLength", _vehicleLength);
    fields("seaRadius", _seaRadius);
}

Vector3 BoatBehaviour::CalculateNewPos() {
    const Vector3 center = GetTransform().Position().WithY(SeaLevel);
    const Vector3 toBow = GetTransform().Forward() * _vehicleLength;
    front = center + toBow;
    back = center - toBow;
    const float frontWave = WaveHeight(front);
    const float backWave = WaveHeight(back);
    front.y += frontWave;
    back.y += backWave;
    return center.WithY(SeaLevel + (frontWave + backWave) / 2);
}

void BoatBehaviour::OnUpdate() {
    GetTransform().SetPosition(CalculateNewPos());
}

float BoatBehaviour::WaveHeight(Vector3 point) const {
    if (!_heightMap) return 0;
    const float u = Clamp01(point.x / _seaRadius + 0.5F) * MapPixels;
    const float v = Clamp01(point.z / _seaRadius + 0.5F) * MapPixels;
    const auto alpha = [&](int right, int up) {
        return _heightMap
            ->GetPixel(std::min(TruncateToInt(u) + right, _heightMap->Width() - 1),
                       std::min(TruncateToInt(v) + up, _heightMap->Height() - 1))
            .a;
    };
    const float strength =
        (Lerp(alpha(0, 0), alpha(1, 0), u - std::floor(u)) + Lerp(alpha(0, 1), alpha(1, 1), v - std::floor(v))) / 2;
    return WaveAmplitude * strength * std::sin(Time::Now() + 0.1F * point.XZ().Length());
}

}  // namespace karvex::world
