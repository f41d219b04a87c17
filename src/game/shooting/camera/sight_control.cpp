#include "game/shooting/camera/sight_control.h"

#include <cmath>
#include <utility>

#include "base/format.h"
#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shooting {

using level::LevelController;

namespace {

std::string NumberText(float value) {
    return ToText(value, {}, App::GetCurrentCulture());
}

/// Shown ones start their tweens afresh, unless told not to.
void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active, bool restart = true) {
    for (const Ref<SceneObject>& object : objects) {
        object->SetActive(active);
        if (active && restart) RestartTweens(*object);
    }
}

}  // namespace

KARVEX_COMPONENT(SightControl);
KARVEX_COMPONENT(SightGradElement);
KARVEX_COMPONENT(SightOverlay);

void SightControl::Describe(Fields& fields) {
    fields.Required("_distance", _distance);
    fields.Required("_distanceGroup", _distanceGroup);
    fields.Required("_windRight", _windRight);
    fields.Required("_windLeft", _windLeft);
    fields.Required("_windGroupRight", _windGroupRight);
    fields.Required("_windGroupLeft", _windGroupLeft);
    fields.Required("_lineRight", _lineRight);
    fields.Required("_lineLeft", _lineLeft);
    fields("_indicatorHighlights", _indicatorHighlights);
    fields("_redHints", _redHints);
    fields("_greenHints", _greenHints);
    fields.Required("_vGrad", _vGrad);
    fields.Required("_hGrad", _hGrad);
    fields.Required("_vGradHalf", _vGradHalf);
    fields.Required("_hGradHalf", _hGradHalf);
    fields("_sightRadius", _sightRadius);
    // At least one mark must fit, or the step would be doubled for ever; more than 10000 the step cannot give.
    fields("_vMaxCount", _vMaxCount).Range(1, 10000);
    fields("_hMaxCount", _hMaxCount).Range(1, 10000);
    fields("_viewOffset", _viewOffset);
    fields("_aimHelperGetter", _aimHelperGetter);
    fields("_groupToDeactivate", _groupToDeactivate);
}

void SightControl::UpdateSight() {
    for (const Ref<SceneObject>& original : {_vGrad, _hGrad, _vGradHalf, _hGradHalf}) original->SetActive(false);
    const Ref<LevelController> level = LevelController::Instance();
    if (!level) return DisableHighlights();

    _distanceGroup->SetActive(level->UseBallistics());
    _weapon = level->PlayerWeapon();
    if (level->ShowAimHelper()) SetShowHelper(true);
    SetWind(level->Wind());
    UpdateGradElements();
    if (level->HighlightWindDistance() && GetSceneObject().ActiveInHierarchy()) {
        HighlightWindDistance();
    } else {
        DisableHighlights();
    }
}

void SightControl::OnUpdate() {
    UpdateGradElements();
    if (_aimHelperEnabled) UpdateAimHelper();
}

// The scale

float SightControl::BaseDistanceValue() const {
    if (!_weapon) return 0;
    const weapons::Params weapon = _weapon->UpgradedParams();
    return 2 * weapon.GetZoom(1) * weapon.Range() / _zoomFactor;
}

float SightControl::BaseWindValue() const {
    if (!_weapon) return 0;
    const weapons::Params weapon = _weapon->UpgradedParams();
    return weapon.GetZoom(1) * weapon.Range() * LevelController::Instance()->WindScale() / _zoomFactor;
}

float SightControl::MinZoomBaseDistance() const {
    const weapons::Params weapon = _weapon->UpgradedParams();
    return 2 * weapon.GetZoom(1) * weapon.Range() / weapon.GetZoom(1);
}

float SightControl::MaxZoomBaseDistance() const {
    const weapons::Params weapon = _weapon->UpgradedParams();
    return 2 * weapon.GetZoom(1) * weapon.Range() / weapon.MaxZoom();
}

float SightControl::MinZoomBaseWind() const {
    const weapons::Params weapon = _weapon->UpgradedParams();
    return weapon.GetZoom(1) * weapon.Range() * LevelController::Instance()->WindScale() / weapon.GetZoom(1);
}

float SightControl::MaxZoomBaseWind() const {
    const weapons::Params weapon = _weapon->UpgradedParams();
    return weapon.Range() * LevelController::Instance()->WindScale() / weapon.MaxZoom();
}

// Without a step (before the weapon is known) the value stays as it is: rounding to a step of 0 would make it not a
// number, and a wind that is not a number would be shown as such and left out of the shot until the next refresh.
float SightControl::DiscretizeTop(float value, float step) {
    const float half = step / 2;
    return half > 0 ? half * std::ceil(value / half) : value;
}

float SightControl::DiscretizeNear(float value, float step) {
    const float half = step / 2;
    return half > 0 ? half * std::nearbyint(value / half) : value;
}

void SightControl::SetZoomFactor(float zoom) {
    if (std::exchange(_zoomFactor, zoom) != zoom) SetWind(LevelController::Instance()->Wind());
}

float SightControl::GetGradStepValue(float baseValue, int maxCount) {
    // A sight without a weapon has a base of 0, whose logarithm has no whole part to start from: it gets no step, and
    // no marks are laid out for it.
    if (!(baseValue > 0) || !std::isfinite(baseValue) || maxCount < 1) return 0;
    int power = static_cast<int>(std::trunc(std::log10(baseValue)));
    if (baseValue / std::pow(10.0F, static_cast<float>(power)) < 4) --power;
    const float base = std::pow(10.0F, static_cast<float>(power));
    float multiplier = 1;
    while (std::trunc(baseValue / base / multiplier) >= static_cast<float>(maxCount)) multiplier *= 2;
    return base * multiplier;
}

// The readings counted in marks, times the marks' spacing. Before the first layout a step is still 0: the reading
// then counts no marks, where dividing by it would leave the shot and the helper's dot not a number.
Vector2 SightControl::LandingPoint() const {
    const auto marks = [](float value, float step) {
        const float count = value / step;
        return std::isnan(count) || std::isinf(count) ? 0 : count;
    };
    const auto spacing = [this](float step, float base) { return base == 0 ? 0 : _sightRadius * step / base; };
    const float distanceSteps =
        LevelController::Instance()->UseBallistics() ? marks(_currentDistance, _currentVstep) : 0;
    const float windSteps = marks(_currentWind, _currentHstep);
    return {windSteps * spacing(_currentHstep, BaseWindValue()),
            -(distanceSteps * spacing(_currentVstep, BaseDistanceValue()))};
}

Vector2 SightControl::GetShootOffset() const {
    return LandingPoint() * _viewOffset * static_cast<float>(Screen::Height());
}

// The marks

void SightControl::ResizeList(int count, std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& original) {
    while (std::ssize(list) < count) {
        const Ref<SceneObject> copy = Instantiate(original);
        copy->SetActive(true);
        copy->GetTransform().SetParent(original->GetTransform().Parent());
        copy->GetTransform().SetLocalScale(original->GetTransform().LocalScale());
        list.push_back(copy);
    }
    for (; std::ssize(list) > count; list.pop_back()) Destroy(list.back());
}

SceneObject& SightControl::PlaceMark(SceneObject& mark, const SceneObject& original, int number, Vector3 position) {
    mark.SetName(original.Name() + "_" + std::to_string(number));
    mark.GetTransform().SetLocalPosition(position);
    mark.GetTransform().SetLocalRotation(Quaternion::Identity);
    return mark;
}

void SightControl::UpdateGradElements() {
    if (!_weapon) return;
    const bool isCurrent = _baseDistanceValue == BaseDistanceValue() && _baseWindValue == BaseWindValue() &&
                           _range == _weapon->UpgradedParams().Range();
    if (!isCurrent) UpdateGradValues();
}

void SightControl::UpdateGradValues() {
    // The wind can be set before the level has given the sight its weapon.
    if (!_weapon) return;
    _range = _weapon->UpgradedParams().Range();
    _baseDistanceValue = BaseDistanceValue();
    _baseWindValue = BaseWindValue();
    // The steps at the highest zoom, which the readouts round to, are taken with or without ballistics and wind: a
    // distance or a wind that comes later is then rounded to a step rather than to none.
    _maxZoomVstep = GetGradStepValue(MaxZoomBaseDistance(), _vMaxCount);
    _maxZoomHstep = GetGradStepValue(MaxZoomBaseWind(), _hMaxCount);

    UpdateDistanceGradValues();
    UpdateWindGradValues();
}

void SightControl::UpdateDistanceGradValues() {
    if (!LevelController::Instance()->UseBallistics()) {
        _currentVstep = 1;
        return;
    }
    const float step = _currentVstep = GetGradStepValue(_baseDistanceValue, _vMaxCount);
    // A weapon without a range spans nothing, and has no marks to count.
    if (step == 0) return;
    const int count = static_cast<int>(_baseDistanceValue / step);
    const Vector3 spacing = Vector3::Down * (_sightRadius * step / _baseDistanceValue);

    ResizeList(count, _vGrads, _vGrad);
    ResizeList(count + 1, _vHalfGrads, _vGradHalf);
    for (int i = 0; i < count; ++i) {
        const auto steps = static_cast<float>(i + 1);
        PlaceMark(*_vGrads[i], *_vGrad, i + 1, spacing * steps)
            .GetComponent<SightGradElement>()
            ->SetValue(step * steps);
    }
    for (int i = 0; i <= count; ++i) {
        PlaceMark(*_vHalfGrads[i], *_vGradHalf, i + 1, spacing * (static_cast<float>(i) + 0.5F));
    }
}

void SightControl::UpdateWindGradValues() {
    if (LevelController::Instance()->Wind() == 0) {
        _currentHstep = 1;
        return;
    }
    const float step = _currentHstep = GetGradStepValue(_baseWindValue, _hMaxCount);
    // As for the distance, and also for a level whose wind scale is 0.
    if (step == 0) return;
    const int perSide = static_cast<int>(_baseWindValue / step);
    const Vector3 spacing = Vector3::Right * (_sightRadius * step / _baseWindValue);
    // From -count to count, leaving out 0.
    const auto numberOf = [](int index, int count) { return index < count ? index - count : index - count + 1; };

    ResizeList(2 * perSide, _hGrads, _hGrad);
    ResizeList(2 * perSide + 2, _hHalfGrads, _hGradHalf);
    for (int i = 0; i < 2 * perSide; ++i) {
        const int number = numberOf(i, perSide);
        const auto steps = static_cast<float>(number);
        PlaceMark(*_hGrads[i], *_hGrad, number, spacing * steps)
            .GetComponent<SightGradElement>()
            ->SetValue(step * steps);
    }
    for (int i = 0; i < 2 * perSide + 2; ++i) {
        const int number = numberOf(i, perSide + 1);
        const auto steps = static_cast<float>(number);
        PlaceMark(*_hHalfGrads[i], *_hGradHalf, number, spacing * (steps - Sign(steps) / 2));
    }
}

// The readouts

void SightControl::SetCurrentDistance(float distance) {
    if (distance == NoDistance) return _distance->SetText("-");
    _currentDistance = DiscretizeTop(LevelController::Instance()->DistanceScale() * distance, _maxZoomVstep);
    if (!_distanceUnit) _distanceUnit = localization::Localization::Get("DistanceUnit");
    _distance->SetText(NumberText(_currentDistance) + *_distanceUnit);
    if (core::RuntimeInfo::IsChineseCompliant()) _distance->SetOverflow(TextOverflow::Overflow);

    const int wholeDistance = static_cast<int>(_currentDistance);
    if (std::exchange(_oldDistance, wholeDistance) == wholeDistance) return;
    // A scope made without highlights has no distance highlight to run.
    if (GetSceneObject().ActiveInHierarchy() && !_indicatorHighlights.empty()) {
        StartRoutine(Highlight({_indicatorHighlights.front()}));
    }
}

void SightControl::SetWind(float wind) {
    // Recomputed whether or not the scale has changed: a mission whose wind rises from 0 has no wind step yet, and a
    // refresh only on a change of scale would leave its wind unrounded to nothing and its marks unbuilt.
    UpdateGradValues();
    const float strength = DiscretizeTop(std::abs(wind), _maxZoomHstep);
    _currentWind = strength * Sign(wind);

    const std::string text = (_currentWind > 0 ? "[b]+[/b]" : "[b]-[/b]") + NumberText(strength);
    _windRight->SetText(text);
    _windLeft->SetText(text);
    _windGroupRight->SetActive(wind > 0);
    _lineRight->SetActive(wind <= 0);
    _windGroupLeft->SetActive(wind < 0);
    _lineLeft->SetActive(wind >= 0);
}

void SightControl::HighlightWindDistance() {
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(Highlight(_indicatorHighlights));
}

void SightControl::DisableHighlights() {
    SetAllActive(_indicatorHighlights, false);
}

Routine SightControl::Highlight(std::vector<Ref<SceneObject>> highlights) {
    SetAllActive(highlights, true);
    co_await Seconds(1);
    SetAllActive(highlights, false);
}

// The aim helper

// A getter always answers with a helper of its own, so the sight's null helper stands in only where none is placed.
IAimHelper& SightControl::AimHelper() {
    if (_aimHelperGetter) return _aimHelperGetter->AimHelper();
    if (!_aimHelperNullObject) _aimHelperNullObject.emplace();
    return *_aimHelperNullObject;
}

void SightControl::SetShowHelper(bool show) {
    _aimHelperEnabled = show;
    AimHelper().SetActive(show);
    if (!show) return;
    // The red hints say that no target is in aim. A second tutorial that shows the helper again over a target keeps
    // the green hints instead: lighting the red ones as well would show both at once, and they would stay so until
    // the target state next changed.
    SetAllActive(_redHints, !_lastAimState);
    SetAllActive(_greenHints, _lastAimState, false);
}

void SightControl::SetTargetInAim(bool inAim) {
    if (!_aimHelperEnabled || std::exchange(_lastAimState, inAim) == inAim) return;
    AimHelper().SetTargetInAim(inAim);
    SetAllActive(_redHints, !inAim);
    SetAllActive(_greenHints, inAim, false);
}

void SightControl::UpdateAimHelper() {
    constexpr float FollowRate = 10;
    constexpr float ShownRadii = 1.1F;
    IAimHelper& helper = AimHelper();
    const Vector3 position = helper.LocalPosition();
    helper.SetActive(position.Length() <= _sightRadius * ShownRadii);
    // A little in front of the reticle, so that the marker is drawn over its marks.
    const Vector3 landing = Vector3::From(LandingPoint()).WithZ(-0.1F);
    helper.SetLocalPosition(Vector3::Lerp(position, landing, Time::DeltaTime() * FollowRate));
    SetTargetInAim(LevelController::Instance()->Player()->CheckHitTarget().has_value());
}

void SightGradElement::Describe(Fields& fields) {
    fields("_unit", _unit);
    fields("_usePlus", _usePlus);
    fields.Required("_text", _text);
}

void SightGradElement::SetValue(float value) {
    _value = value;
    _text->SetText((_usePlus && value > 0 ? "+" : "") + NumberText(value) + _unit);
}

void SightOverlay::Describe(Fields& fields) {
    fields.Required("_camera", _camera);
    fields.Required("_sights", _sights);
}

void SightOverlay::OnCreate() {
    // A canvas lives in screen space, so it cannot stay below the rig that brings it along.
    GetTransform().SetParent(nullptr, false);
}

void SightOverlay::OnLateUpdate() {
    const bool isInView = _camera->Enabled() && Approximately(_camera->viewport.Center().x, 0.5F) &&
                          !LevelController::IsInState(level::LevelController::LevelState::Briefing);
    _sights->SetAlpha(isInView ? 1 : 0);

    const Vector3 scale = Vector3::One * (Canvas::ScreenSizeInUnits().y / Canvas::ReferenceSize.y);
    if (_sights->GetTransform().LocalScale() != scale) _sights->GetTransform().SetLocalScale(scale);
}

}  // namespace karvex::shooting
