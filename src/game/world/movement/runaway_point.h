#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::world {

/// A place that people flee to: a disc, in a chain of them whose last is the way out. There is no scene editor to draw
/// the chain in, so the point has no display switch.
class RunawayPoint : public Component {
public:
    void Describe(Fields& fields) override;

    /// The mission's point whose rim is nearest; the earliest of equals. Empty when it has none.
    static Ref<RunawayPoint> ClosestTo(Vector3 position);
    /// Likewise among the points given, in their order.
    static Ref<RunawayPoint> ClosestTo(const std::vector<Ref<RunawayPoint>>& points, Vector3 position);

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    const Ref<RunawayPoint>& Next() const { return _next; }
    /// Links the two both ways; none ends the chain here.
    void SetNext(const Ref<RunawayPoint>& next);
    const Ref<RunawayPoint>& Previous() const { return _previous; }
    void SetPrevious(const Ref<RunawayPoint>& previous) { _previous = previous; }
    /// On its rim.
    Vector3 RandomPosition() const;

private:
    void OnCreate() override;

    float _radius = 1;
    Ref<RunawayPoint> _next;
    Ref<RunawayPoint> _previous;
};

}  // namespace karvex::world
