#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::core {
class IRandom;
}

namespace karvex::world {

/// A point of the network that strollers walk, with the points that they may go to next. The network is written in
/// the scene's content, and with no scene editor a waypoint is never removed from it while a scene is edited.
class LinkedWaypoint : public Component {
public:
    using List = std::vector<Ref<LinkedWaypoint>>;

    void Describe(Fields& fields) override;

    /// Where the choices of the way come from: the seeded source of a generated mission, else the engine's.
    static core::IRandom& Random();

    // Each draws one of the links; empty when there is none to draw.
    Ref<LinkedWaypoint> Next() const;
    /// Among those marked visible, or among all when none is.
    Ref<LinkedWaypoint> NextUsingIsVisible() const;
    /// Among those that the player can aim at.
    Ref<LinkedWaypoint> NextInView();

    float Radius() const { return _radius; }
    /// On its ring.
    Vector3 RandomPosition() const;
    List& GoToList() { return _canGoTo; }
    /// Takes away one link to it: the first, should it be listed more than once.
    void RemoveFromGotoList(const Ref<LinkedWaypoint>& waypoint);

private:
    void OnStart() override;

    List _canGoTo;
    float _radius = 1;

public:
    /// Whether it can be seen from the player's spot; set by generated missions.
    bool IsVisible = false;

private:
    std::optional<List> _canGoInView;
};

}  // namespace karvex::world
