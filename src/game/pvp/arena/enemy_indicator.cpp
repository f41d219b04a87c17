/*
 * Drives a proximity bar and a distance label from pings. A ping sets a goal and a speed, and each
 * update then moves the shown fill toward that goal; while the two differ, the bar counts as
 * moving and takes no new goal. The label changes at once, whether or not the bar took the value.
 */
#include "game/pvp/arena/enemy_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/hub/data/pvp_info_service.h"

namespace karvex::pvp {

KARVEX_COMPONENT(EnemyIndicator);

void EnemyIndicator::Describe(Fields& fields) {
    fields.Required("_proximityFill", _proximityFill);
    fields.Required("_proximityBar", _proximityBar);
    fields.Required("_distanceLabel", _distanceLabel);
    fields("_shootIndicator", _shootIndicator);
    fields("_noTargetsKey", _noTargetsKey);
    fields("_maxDegreesForDistance", _maxDegreesForDistance);
    fields("showNewProximitySensor", _showNewProximitySensor);
}

void EnemyIndicator::OnCreate() {
    if (App::IsValid()) {
        _showNewProximitySensor =
            App::ServicesProvider().GetPvpInfoService().GetPvpConfigService().ShowNewProximitySensor();
    }
}

void EnemyIndicator::SetIndicators(const Ref<SceneObject>& shootIndicator, const Ref<Label>& distanceLabel) {
    // The arena HUD has no shoot indicator, and the Easter radar may carry no label: what the caller has none of, the
    // indicator keeps its own of.
    if (shootIndicator) _shootIndicator = shootIndicator;
    if (distanceLabel && !_showNewProximitySensor) _distanceLabel = distanceLabel;
}

void EnemyIndicator::SetProximityValue(float value, float seconds) {
    if (_shown != _goal) return;
    _goal = std::clamp(value, 0.0F, 1.0F);
    if (seconds <= 0) {
        _shown = _goal;
        _speed = 0;
        _proximityFill->SetFillAmount(_shown);
    } else {
        // From 0.2 to 0.8 over half a second gives 1.2 per second; the speed is kept positive
        // because the update picks the direction itself.
        _speed = std::abs(_goal - _shown) / seconds;
    }
}

void EnemyIndicator::SetProximityBarVisible(bool visible) {
    if (_proximityBar->ActiveSelf() != visible) _proximityBar->SetActive(visible);
}

void EnemyIndicator::SetShootIndicatorVisible(bool visible) {
    if (_shootIndicator) _shootIndicator->SetActive(visible);
}

void EnemyIndicator::PingDistanceIndicator(const Transform& target, const Transform& camera, float seconds) {
    const Vector3 toTarget = target.Position() - camera.Position();
    const Vector3 forward = camera.Forward();
    const float lengths = toTarget.Length() * forward.Length();
    float angle = 0;
    // A target right at the camera has no direction: the angle stays 0, which counts as dead on,
    // and the division below is never by zero.
    if (lengths >= 1e-15F) {
        // Rounding can push the quotient just past 1, for which acos gives no number, hence the
        // clamp.
        angle = std::acos(std::clamp(Vector3::Dot(toTarget, forward) / lengths, -1.0F, 1.0F)) * 180 / 3.14159265F;
    }
    // With 30 degrees as the greatest angle, 12 degrees give 0.6; 30 and beyond give 0, which the
    // next line raises to 0.1.
    const float closeness = 1 - std::min(angle, _maxDegreesForDistance) / _maxDegreesForDistance;
    SetProximityValue(std::max(0.1F, closeness), seconds);
    _distanceLabel->SetText(localization::Localization::Format("SonarDistance", static_cast<int>(toTarget.Length())));
}

void EnemyIndicator::SetNoTargetsLefts() {
    _distanceLabel->SetText(localization::Localization::Get(_noTargetsKey));
}

void EnemyIndicator::ClearDistance() {
    SetProximityValue(0, 0);
    _distanceLabel->SetText("");
}

void EnemyIndicator::OnUpdate() {
    if (_shown == _goal) return;
    const float step = _speed * Time::DeltaTime();
    // Landing exactly on the goal matters: equality of the two is how the bar is known to be at
    // rest and ready for the next value.
    _shown = _shown < _goal ? std::min(_goal, _shown + step) : std::max(_goal, _shown - step);
    _proximityFill->SetFillAmount(_shown);
}

void EnemyIndicator::OnDisable() {
    // The bar moves only while the indicator updates, so one switched off mid-move would otherwise be still moving
    // when it comes back, and let every value go from then on: it ends where it was going.
    _shown = _goal;
    _proximityFill->SetFillAmount(_shown);
}

}  // namespace karvex::pvp
