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

    /// Whether the newer proximity sensor drives the indicator instead of a sonar.
    bool ShowNewProximitySensor() const { return _showNewProximitySensor; }
    /// Takes over another HUD's indicators.
    void SetIndicators(const Ref<SceneObject>& shootIndicator, const Ref<Label>& distanceLabel);
    /// Fills the bar to `value` (0 to 1) over `seconds`.
    void SetProximityValue(float value, float seconds);
    void SetProximityBarVisible(bool visible);
    void SetShootIndicatorVisible(bool visible);
    /// The bar fills by how close the aim is to the target: 1 - angle / the greatest angle, never below 0.1.
    void PingDistanceIndicator(const Transform& target, const Transform& camera, float seconds);
    void SetNoTargetsLefts();
    /// The distance label says nothing and the bar empties: nothing to measure for now.
    void ClearDistance();
    float ProximityValue() const { return _goal; }

private:
    void OnUpdate() override;

    Ref<Image> _proximityFill;
    Ref<SceneObject> _proximityBar;
    Ref<Label> _distanceLabel;
    /// No template sets it: it is the one that a HUD hands over in `SetIndicators`, and there is none in a scene
    /// without such a HUD, so each use checks.
    Ref<SceneObject> _shootIndicator;
    std::string _noTargetsKey = "NoTargetsLeft";
    float _maxDegreesForDistance = 30;
    bool _showNewProximitySensor = false;
    float _shown = 0;
    float _goal = 0;
    float _speed = 0;
};

}  // namespace karvex::pvp
