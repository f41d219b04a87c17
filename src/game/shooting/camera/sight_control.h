#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shooting/camera/aim_helper.h"

namespace karvex {
class CanvasGroup;
class Label;
}  // namespace karvex

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::shooting {

/// The scope's reticle. Shots fly straight: drop and drift are an offset from the centre, on the mark that stands for
/// the measured distance and the mission's wind.
class SightControl : public Component {
public:
    /// A power of ten, doubled until fewer than `maxCount` steps fit into `baseValue`.
    static float GetGradStepValue(float baseValue, int maxCount);
    /// Up to the next multiple of half the step.
    static float DiscretizeTop(float value, float step);
    /// To the nearest multiple of half the step, halves to the even multiple.
    static float DiscretizeNear(float value, float step);

    void Describe(Fields& fields) override;

    // The distance and the wind that the reticle's radius spans; 0 without a weapon.
    float BaseDistanceValue() const;
    float BaseWindValue() const;
    float MinZoomBaseDistance() const;
    float MaxZoomBaseDistance() const;
    float MinZoomBaseWind() const;
    float MaxZoomBaseWind() const;

    float ZoomFactor() const { return _zoomFactor; }
    void SetZoomFactor(float zoom);
    /// Scaled and rounded, as shown.
    float CurrentDistance() const { return _currentDistance; }
    /// What the shooter writes when its ray hit nothing.
    static constexpr float NoDistance = -1;
    /// Without a measurement (`NoDistance`) the last one still counts for the shot.
    void SetCurrentDistance(float distance);
    float Wind() const { return _currentWind; }
    void SetWind(float wind);

    /// Screen pixels from the centre to where a shot lands.
    Vector2 GetShootOffset() const;

    bool ShowHelper() const { return _aimHelperEnabled; }
    void SetShowHelper(bool show);
    void SetTargetInAim(bool inAim);
    IAimHelper& AimHelper();

    void UpdateSight();
    /// Lays the marks out again if their scale has changed.
    void UpdateGradElements();
    void UpdateGradValues();
    void HighlightWindDistance();
    void DisableHighlights();

    /// Copies the template, shown and beside it, until the list holds that many, or destroys its last copies.
    static void ResizeList(int count, std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& original);

private:
    void OnEnable() override { UpdateSight(); }
    void OnUpdate() override;
    void UpdateDistanceGradValues();
    void UpdateWindGradValues();
    void UpdateAimHelper();
    /// In the reticle's units.
    Vector2 LandingPoint() const;
    Routine Highlight(std::vector<Ref<SceneObject>> highlights);
    /// Names the copy after its template and the mark's number, and puts it in place.
    static SceneObject& PlaceMark(SceneObject& mark, const SceneObject& original, int number, Vector3 position);

    Ref<Label> _distance;
    Ref<SceneObject> _distanceGroup;
    Ref<Label> _windRight;
    Ref<Label> _windLeft;
    Ref<SceneObject> _windGroupRight;
    Ref<SceneObject> _windGroupLeft;
    Ref<SceneObject> _lineRight;
    Ref<SceneObject> _lineLeft;
    /// The first is the distance's.
    std::vector<Ref<SceneObject>> _indicatorHighlights;
    std::vector<Ref<SceneObject>> _redHints;
    std::vector<Ref<SceneObject>> _greenHints;
    Ref<SceneObject> _vGrad;
    Ref<SceneObject> _hGrad;
    Ref<SceneObject> _vGradHalf;
    Ref<SceneObject> _hGradHalf;
    float _sightRadius = 0;
    /// Fewer full marks than these fit on a side; 1, the least that can, where a scene sets none.
    int _vMaxCount = 1;
    int _hMaxCount = 1;
    /// Screen heights in one of the reticle's units.
    float _viewOffset = 0;
    Ref<BaseAimHelperGetter> _aimHelperGetter;
    /// Scenes may name it; no operation of the sight hides it.
    Ref<SceneObject> _groupToDeactivate;

    // The copies made from the mark templates.
    std::vector<Ref<SceneObject>> _hGrads;
    std::vector<Ref<SceneObject>> _vGrads;
    std::vector<Ref<SceneObject>> _hHalfGrads;
    std::vector<Ref<SceneObject>> _vHalfGrads;
    bool _aimHelperEnabled = false;
    float _zoomFactor = 1;
    /// The weapon's range at the last refresh.
    float _range = 1;
    float _currentDistance = 0;
    float _currentWind = 0;
    float _baseDistanceValue = 0;
    float _baseWindValue = 0;
    float _currentVstep = 0;
    float _currentHstep = 0;
    float _maxZoomVstep = 0;
    float _maxZoomHstep = 0;
    /// The unit after the distance, looked up on the first reading and kept.
    std::optional<std::string> _distanceUnit;
    Ref<weapons::WeaponData> _weapon;
    /// Made on the first need.
    std::optional<AimHelperNullObject> _aimHelperNullObject;
    /// The whole part of the distance last shown.
    int _oldDistance = 0;
    bool _lastAimState = false;
};

/// The number on one of the reticle's marks.
class SightGradElement : public Component {
public:
    void Describe(Fields& fields) override;

    float Value() const { return _value; }
    void SetValue(float value);

private:
    std::string _unit;
    bool _usePlus = false;
    Ref<Label> _text;
    float _value = 0;
};

/// On a canvas, lays the sights over a camera's picture: scales them with the screen's height, as the picture is, and
/// hides them while that picture is off or moved aside.
class SightOverlay : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    Ref<Camera> _camera;
    Ref<CanvasGroup> _sights;
};

}  // namespace karvex::shooting
