#pragma once

#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/controller/event_manager.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::world {

/// One way for an object to move. Level events start it, and starting one stops the object's others.
/// The movements are classes of their own beside `Person`, not nested in it: any object with a body may carry one.
/// `Enable` and `Disable` start and stop the motion; they leave the component's own switch alone.
class Movement : public Component {
public:
    using Range = core::KarvexUtils::Range;

    void Describe(Fields& fields) override;

    virtual void HandleNotifEvent(const level::Event& event);
    virtual void DamageHit() { _onDamageReaction = true; }
    virtual void DamageHitEnded() { _onDamageReaction = false; }
    virtual void Enable();
    virtual void Disable() = 0;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    /// Throws when the object has none.
    Rigidbody& Body();
    bool IsReactingToDamage() const { return _onDamageReaction; }

    // One fixed step of steering, at a rate per second.
    void ApproachVelocity(Vector3 wanted, float rate);
    void Brake(float rate);
    void TurnTowards(Quaternion rotation, float rate);
    void FaceVelocity(float rate);

    void SetLookingAround(bool lookingAround) const;
    /// Looks around, and holds up the object's path if it follows one.
    void Hesitate() const;

private:
    std::vector<level::Event> _triggerEvents;
    bool _once = false;
    /// Set when an event has started it; a scene may set it already, so that a movement run once never starts by an
    /// event.
    bool _triggered = false;
    /// Every movement of the object, this one too, as they were when it was made.
    std::vector<Ref<Movement>> _movements;
    bool _onDamageReaction = false;
};

/// A point of the unit disc, lying on the ground.
Vector3 RandomGroundOffset();

}  // namespace karvex::world
