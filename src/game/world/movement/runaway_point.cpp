/*
 * Links places into a chain that can be walked both ways, and finds the one nearest to a position.
 * Each point completes its link and registers with the current mission when created, which is
 * where the search without a list looks.
 */
#include "game/world/movement/runaway_point.h"

#include "engine/math/scalar.h"
#include "game/world/current_mission.h"
#include "game/world/movement/movement.h"

namespace karvex::world {

KARVEX_COMPONENT(RunawayPoint);

void RunawayPoint::Describe(Fields& fields) {
    fields("_radius", _radius);
    fields("_next", _next);
    fields("_previous", _previous);
}

Ref<RunawayPoint> RunawayPoint::ClosestTo(Vector3 position) {
    return ClosestTo(CurrentMission::RunawayPoints(), position);
}

Ref<RunawayPoint> RunawayPoint::ClosestTo(const std::vector<Ref<RunawayPoint>>& points, Vector3 position) {
    Ref<RunawayPoint> closest;
    float shortest = Infinity;
    for (const Ref<RunawayPoint>& point : points) {
        // Within a disc the result is negative: 5 from the centre at radius 8 gives -3, and beats
        // 2 from a centre at radius 1, which gives 1. An empty entry is never chosen.
        const float distance =
            point ? Vector3::Distance(point->GetTransform().Position(), position) - point->_radius : Infinity;
        if (distance < shortest) {
            shortest = distance;
            closest = point;
        }
    }
    return closest;
}

void RunawayPoint::SetNext(const Ref<RunawayPoint>& next) {
    _next = next;
    if (next) next->_previous = this;
}

Vector3 RunawayPoint::RandomPosition() const {
    // Normalizing drops the offset's random length and keeps its direction.
    return GetTransform().Position() + RandomGroundOffset().Normalized() * _radius;
}

void RunawayPoint::OnCreate() {
    // Scenes give each point its next only; the next learns its previous from it.
    if (_next && !_next->_previous) _next->_previous = this;
    CurrentMission::Register(*this);
}

}  // namespace karvex::world
