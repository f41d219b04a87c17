#pragma once

#include <string_view>

#include "game/world/actions/action.h"

namespace karvex::level {
class HUDWarnings;
}

namespace karvex::shooting {

/// Anything but a person that shots and explosions can damage. Outside a mission it counts as destroyed.
class Hitable : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void Takehit(double damage, Vector3 hitPoint, Vector3 hitNormal, Vector3 hitDirection);
    /// Shows its destruction when the bullet arrives; nothing while it stands.
    void DoFeedBack();
    /// Shows the destruction effect wherever the player's last shot hit it.
    void ExecuteDestroyedFeedback() const;

    double HitPoints() const { return _currentHitpoints; }
    bool Destroyed() const { return _currentHitpoints <= 0; }
    bool Indestructable() const { return _indestructable; }
    void SetIndestructable(bool indestructable) { _indestructable = indestructable; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static void ShowEffect(const Ref<SceneObject>& effect, Vector3 point, Vector3 normal);

    /// In shots of the weapon that the mission asks for.
    float _hitPointMultiplier = 1;
    bool _indestructable = false;
    world::Action _onDamage;
    world::Action _onDestroyed;
    world::Action _onDestroyedFeedback;
    Ref<SceneObject> _hitFeedback;
    Ref<SceneObject> _destroyFeedback;

    double _currentHitpoints = 0;
};

/// Makes its object one of the mission's targets, eliminated by the message "OnKill".
class HitableTarget : public Component {
public:
    void Describe(Fields& fields) override;

    void OnKill();
    void SetCautionToMax();
    /// The HUD's warnings, fetched from the mission's HUD on first use and kept; none outside a mission.
    const Ref<level::HUDWarnings>& Warnings();
    /// Writes nothing: a target has nothing to log.
    void Log(std::string_view /*msg*/) const {}

private:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool _isObjective = false;

    bool _isListed = false;
    /// Found the first time the target warns; none before then, or in a level without a HUD.
    Ref<level::HUDWarnings> _warnings;
    /// 0 until it shows a warning.
    int _warningId = 0;
};

}  // namespace karvex::shooting
