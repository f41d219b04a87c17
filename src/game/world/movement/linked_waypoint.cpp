/*
 * Draws a stroller's next waypoint at random from this one's links. The three draws differ in
 * which links they drop beforehand, and share the generator that the current mission hands out.
 * Starting registers the waypoint with the mission.
 */
#include "game/world/movement/linked_waypoint.h"

#include <algorithm>

#include "framework/core/random/random_generator.h"
#include "game/world/current_mission.h"
#include "game/world/movement/movement.h"

namespace karvex::world {

KARVEX_COMPONENT(LinkedWaypoint);

void LinkedWaypoint::Describe(Fields& fields) {
    fields("_canGoTo", _canGoTo);
    fields("_radius", _radius);
    fields("IsVisible", IsVisible);
}

core::IRandom& LinkedWaypoint::Random() {
    return CurrentMission::Random();
}

Ref<LinkedWaypoint> LinkedWaypoint::Next() const {
    return core::RandomUtils::Sample(_canGoTo, Random());
}

Ref<LinkedWaypoint> LinkedWaypoint::NextUsingIsVisible() const {
    // A copy is filtered, so the links themselves stay whole for the fallback to Next().
    List visible = _canGoTo;
    std::erase_if(visible, [](const Ref<LinkedWaypoint>& link) { return !link || !link->IsVisible; });
    return visible.empty() ? Next() : core::RandomUtils::Sample(visible, Random());
}

Ref<LinkedWaypoint> LinkedWaypoint::NextInView() {
    // The view is tested once, at the first call; later calls draw from the list kept then.
    if (!_canGoInView) {
        _canGoInView = _canGoTo;
        std::erase_if(*_canGoInView, [](const Ref<LinkedWaypoint>& link) {
            return !link || !CurrentMission::PlayerCanAimAt(link->GetTransform().Position());
        });
    }
    return core::RandomUtils::Sample(*_canGoInView, Random());
}

void LinkedWaypoint::RemoveFromGotoList(const Ref<LinkedWaypoint>& waypoint) {
    if (const auto link = std::ranges::find(_canGoTo, waypoint); link != _canGoTo.end()) _canGoTo.erase(link);
}

Vector3 LinkedWaypoint::RandomPosition() const {
    // Normalizing pushes the offset out to the rim: with radius 2, (0.3, 0, 0.4) becomes (1.2, 0,
    // 1.6).
    return GetTransform().Position() + RandomGroundOffset().Normalized() * _radius;
}

void LinkedWaypoint::OnStart() {
    CurrentMission::Register(*this);
}

}  // namespace karvex::world
