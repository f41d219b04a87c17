#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::pvp {

/// The HUD's sense of where the enemy is: a proximity bar that fills as the aim comes close to a target, a distance
/// label, and the shoot indicator.
class EnemyIndicator : public Component {
public:
    void Describe(Fields& fields) override;

    /// Whether the newer proximity sensor drives the indicator instead of a sonar, as the PvP configuration says
    /// when the indicator is created.
    bool ShowNewProximitySensor() const { return _showNewProximitySensor; }
    /// Takes over another HUD's shoot indicator and, unless the newer sensor is on, its distance label.
    void SetIndicators(const Ref<SceneObject>& shootIndicator, const Ref<Label>& distanceLabel);
    /// Fills the bar to `value` (0 to 1) over `seconds`; a value that comes while the bar still moves is let go.
    void SetProximityValue(float value, float seconds);
    /// Shows or hides the bar, leaving it alone when it already is so.
    void SetProximityBarVisible(bool visible);
    void SetShootIndicatorVisible(bool visible);
    /// The bar fills by how close the aim is to the target: 1 - angle / the greatest angle, never below 0.1.
    void PingDistanceIndicator(const Transform& target, const Transform& camera, float seconds);
    void SetNoTargetsLefts();
    /// The distance label says nothing and the bar empties: nothing to measure for now.
    void ClearDistance();
    float ProximityValue() const { return _goal; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    Ref<Image> _proximityFill;
    Ref<SceneObject> _proximityBar;
    Ref<Label> _distanceLabel;
    /// No template sets it: it is the one that a HUD hands over in `SetIndicators`, and there is none in a scene
    /// without such a HUD, so each use checks.
    Ref<SceneObject> _shootIndicator;
    std::string _noTargetsKey = "NoTargetsLeft";
    float _maxDegreesForDistance = 30;
    /// The template's value stands where the game's services are not there (a scene shown on its own).
    bool _showNewProximitySensor = false;
    float _shown = 0;
    float _goal = 0;
    float _speed = 0;
};

}  // namespace karvex::pvp
