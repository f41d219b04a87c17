#pragma once

#include "engine/render/camera.h"

namespace karvex::graphics {

/// Scales its object with a camera's aspect ratio, up to a limit, so that its width follows the screen's.
class FixedHorizontalScale : public Component {
public:
    void Describe(Fields& fields) override;

    void SetReferenceCamera(Ref<Camera> referenceCamera);

private:
    void OnEnable() override;
    Routine LateApply();
    void Apply();

    float _size = 1;
    Ref<Camera> _referenceCamera;
    float _maximumAspect = 16.0F / 9;
};

/// Scales its object for each camera so that it keeps its size on the screen.
class FixedScreenSize : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void FitTo(Camera& camera);

    float _size = 1;
};

/// Keeps what its camera sees from side to side when the aspect ratio changes. No camera of ours carries it: on the
/// rifle view it cut the rifle off at 4:3, and our other cameras are sized by their own code.
class CameraHorizontal : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnLateUpdate() override;

    /// Both are horizontal; 0 takes what the camera has at the start.
    float _fieldOfView = 0;
    float _orthographicSize = 0;
    float _computedAspect = 0;
    float _computedFieldOfView = 0;
    float _computedOrtographicSize = 0;
    Ref<Camera> _cachedCamera;
};

}  // namespace karvex::graphics
