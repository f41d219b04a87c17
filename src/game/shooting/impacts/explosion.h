#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::world {
class Person;
}

namespace karvex::shooting {

class Hitable;

/// Damages every person and destructible object within its radius (`Explode`), and then shows it (`DoFeedback`).
/// Our scenes are written as JSON, not laid out in an editor, so there is no selected explosion to draw its radius
/// around as a wire sphere.
class Explosion : public Component {
public:
    void Describe(Fields& fields) override;

    void Explode();
    void DoFeedback() { DoFeedback(&GetSceneObject()); }
    /// `hitTarget` is what exploded; the effect takes its place.
    void DoFeedback(const Ref<SceneObject>& hitTarget);

    bool KilledPerson() const { return _killedPerson; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    /// The damage to each person, in place of the usual one.
    std::optional<double> OverrideDamage() const { return _overrideDamage; }
    void SetOverrideDamage(std::optional<double> damage) { _overrideDamage = damage; }

private:
    struct KillInfo {
        Ref<world::Person> Person;
        /// From the centre to the person.
        Vector3 HitDirection;
    };

    bool Catches(const Component& victim) const;
    std::optional<double> DamageByWeapon() const;
    void Hurt(world::Person& person);
    void Hurt(Hitable& hitable) const;
    void Show(const KillInfo& kill) const;
    /// Falls off evenly to nothing at the radius.
    Vector3 PushAt(Vector3 offset) const;

    float _radius = 0;
    float _force = 0;
    bool _affectAllRigidbodies = false;
    bool _affectKilledListRigidbodies = true;
    Ref<SceneObject> _explosionFeedback;
    /// Above 0, a factor on the damage of the weapon that the mission asks for; otherwise it destroys what it catches.
    float _overrideDamagePercent = 0;
    bool _explosionIgnoreSelf = false;
    // Saved as "ignoreTagList"; the member, private, takes the leading underscore of every private field, as does
    // `_overrideDamage` below.
    std::vector<std::string> _ignoreTagList;

    std::optional<std::vector<KillInfo>> _killList;
    bool _killedPerson = false;
    std::optional<double> _overrideDamage;
};

}  // namespace karvex::shooting
