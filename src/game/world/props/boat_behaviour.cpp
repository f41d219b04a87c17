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
constexpr float MaxFraction = 0.99999F;

}  // namespace

KARVEX_COMPONENT(BoatBehaviour);

void BoatBehaviour::Describe(Fields& fields) {
    fields("_heightMap", _heightMap);
    fields("_vehicleLength", _vehicleLength);
    fields("seaRadius", seaRadius);
}

Vector3 BoatBehaviour::CalculateNewPos() {
    GetTransform().SetPosition(GetTransform().Position().WithY(SeaLevel));
    const Vector3 center = GetTransform().Position();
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
    // A sea without a map has no waves: the boat rests at sea level.
    if (!_heightMap) return 0;
    const float u = std::clamp((point.x + seaRadius / 2) / seaRadius * MapPixels, 0.0F, MapPixels);
    const float v = std::clamp((point.z + seaRadius / 2) / seaRadius * MapPixels, 0.0F, MapPixels);
    const float fu = std::clamp(u - std::floor(u), 0.0F, MaxFraction);
    const float fv = std::clamp(v - std::floor(v), 0.0F, MaxFraction);
    // The far border of the square asks for the pixel one past the last, and a map may be smaller than the 1024
    // pixels the sea is mapped to: both read the last pixel of the row or column.
    const auto alpha = [&](int right, int up) {
        return _heightMap
            ->GetPixel(std::min(TruncateToInt(u) + right, _heightMap->Width() - 1),
                       std::min(TruncateToInt(v) + up, _heightMap->Height() - 1))
            .a;
    };
    // Row j is blended across by fu and row j + 1 by fv, and the two are averaged: the waves the scenes were made with.
    const float strength = (Lerp(alpha(0, 0), alpha(1, 0), fu) + Lerp(alpha(0, 1), alpha(1, 1), fv)) / 2;
    // Game time since the start, so that a paused game holds the sea still.
    return WaveAmplitude * strength * std::sin(Time::Now() + 0.1F * point.XZ().Length());
}

}  // namespace karvex::world
